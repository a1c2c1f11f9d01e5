// @vitest-environment happy-dom
// The aquarium view on its page: its timers, its labels and what it saves.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type VueWrapper } from "@vue/test-utils";
import { nextTick } from "vue";
import Aquarium from "./Aquarium.vue";
import { installFakeCanvas } from "./fakeCanvas";
import type { AquariumSave } from "./save";

installFakeCanvas();

const HOUR = 3_600_000;
// Local noon: the tank's day is bright, so its fish earn pearls at their full rate.
const NOON = new Date(2026, 5, 10, 12).getTime();

let wrapper: VueWrapper | undefined;
let saves: AquariumSave[] = [];

function stored(change: Record<string, unknown> = {}) {
  const fish = Array.from({ length: 12 }, (_, i) => ({
    id: i + 1,
    species: "lyktfisk",
    x: 100 + 40 * i,
    y: 200,
    hunger: 1,
    mood: 1,
  }));
  return { version: 1, lastSeen: Date.now(), created: Date.now(), fish, ...change };
}

function mountView(initialState: unknown, props: Record<string, unknown> = {}): VueWrapper {
  wrapper = mount(Aquarium, {
    attachTo: document.body,
    props: {
      locale: "en",
      mode: "compact",
      active: true,
      lowPower: false,
      reducedMotion: false,
      initialState,
      onsave: (state: unknown) => saves.push(state as AquariumSave),
      ...props,
    },
  });
  return wrapper;
}

/** Runs the page's frames for `ms` of steady time, with the wall clock moving along. */
async function play(ms: number): Promise<void> {
  await vi.advanceTimersByTimeAsync(ms);
  await nextTick();
}

/** Sets the wall clock back; the page's steady clock goes on. */
function setClockBack(ms: number): number {
  const now = Date.now() - ms;
  vi.setSystemTime(now);
  return now;
}

beforeEach(() => {
  saves = [];
  vi.useFakeTimers({
    toFake: ["Date", "performance", "requestAnimationFrame", "cancelAnimationFrame", "setTimeout"],
    now: NOON,
  });
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = undefined;
  vi.useRealTimers();
});

describe("the aquarium view with the wall clock set back", () => {
  it("goes on saving the tank as it is now", async () => {
    mountView(stored());
    await play(500);
    expect(saves.length).toBeGreaterThan(0);
    const back = setClockBack(HOUR);
    const before = saves.length;
    await play(6_000);
    const later = saves.slice(before);
    expect(later.length).toBeGreaterThan(0);
    expect(later.at(-1)!.lastSeen).toBeGreaterThanOrEqual(back);
    expect(later.at(-1)!.lastSeen).toBeLessThanOrEqual(Date.now());
  });

  it("goes on refreshing what it shows", async () => {
    const w = mountView(stored({ pearls: 9.995 }));
    await play(100);
    expect(w.get(".pearl-count").text()).toBe("9");
    setClockBack(HOUR);
    await play(3_000);
    expect(w.get(".pearl-count").text()).toBe("10");
  });

  it("ends a notice after its time", async () => {
    const w = mountView(stored({ items: ["grass", "rock", "lagoon", "deep"] }), {
      mode: "expanded",
    });
    await play(100);
    await w.get('.row[data-id="deep"] button').trigger("click");
    expect(w.find(".notice").text()).toBe("Deep sea is in place.");
    setClockBack(HOUR);
    await play(4_000);
    expect(w.find(".notice").exists()).toBe(false);
  });
});

describe("the aquarium view's pearl chip", () => {
  it("is announced as a picture named by the pearl count", async () => {
    const w = mountView(stored({ pearls: 57.9 }));
    await play(100);
    const chip = w.get(".pearl-chip");
    expect(chip.attributes("role")).toBe("img");
    expect(chip.attributes("aria-label")).toBe("57 pearls");
  });
});
