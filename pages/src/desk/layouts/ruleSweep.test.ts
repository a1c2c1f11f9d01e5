import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { i18n } from "../../shared";
import { entry } from "../../shared/testFixtures";
import { scheduleSweeps, sweepAged, SWEEP_MS } from "./ruleSweep";
import { DAY, NOW, ruleFence, sortFixture } from "../testing/sortFixture";

beforeEach(() => {
  i18n.locale = "en";
});

const archive = () => ruleFence("archive", { olderThanDays: 30 });
const aged = (name: string, days: number) => entry({ name, modified: NOW - days * DAY });

describe("sweepAged", () => {
  it.each([
    ["31 days old", NOW - 31 * DAY, true],
    ["exactly 30 days old", NOW - 30 * DAY, false],
    ["30 days and a millisecond old", NOW - 30 * DAY - 1, true],
    ["of unknown age", 0, false],
  ])("a loose file %s is taken: %s", (_, modified, taken) => {
    const file = entry({ name: "old.txt", modified });
    const f = sortFixture([file], {
      fences: [archive()],
      loose: { [file.path]: { m: 0, x: 12, y: 120 } },
    });
    expect(sweepAged(f.access)).toBe(taken ? 1 : 0);
    expect(f.access.layout.value.fences[0]!.items).toEqual(taken ? [file.path] : []);
    expect(f.texts).toEqual(taken ? ["Old files moved to the archive fence: 1"] : []);
    expect(f.undo.length === 1).toBe(taken);
  });

  it("takes only by age, never by the other parts of a rule", () => {
    const file = aged("old.txt", 40);
    const f = sortFixture([file], { fences: [ruleFence("all", { catchAll: true }), archive()] });
    sweepAged(f.access);
    expect(f.access.layout.value.fences.map((x) => x.items)).toEqual([[], [file.path]]);
  });

  it.each([
    ["on a window that is not primary", { primary: false }, [archive()]],
    ["before the page is ready", { ready: false }, [archive()]],
    ["without an age limit on any rule", {}, [ruleFence("all", { catchAll: true })]],
  ])("does nothing %s", (_, page, fences) => {
    const f = sortFixture([aged("old.txt", 40)], { fences });
    Object.assign(f.page, page);
    expect(sweepAged(f.access)).toBe(0);
    expect(f.access.layout.value.fences.every((x) => x.items.length === 0)).toBe(true);
  });
});

describe("scheduleSweeps", () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it("sweeps once at the first non-empty listing, then every six hours until stopped", () => {
    vi.useFakeTimers();
    const items = [aged("a.txt", 40)];
    const f = sortFixture([], { fences: [archive()] });
    const page = { agedSweepStarted: false };
    const sweeps = scheduleSweeps(f.access, page);

    sweeps.poll(); // no listing yet
    expect(page.agedSweepStarted).toBe(false);
    f.items.push(...items);
    sweeps.poll();
    expect(page.agedSweepStarted).toBe(true);
    expect(f.access.layout.value.fences[0]!.items).toEqual([items[0]!.path]);

    // A second poll does not sweep again; the next file waits for the timer.
    const later = aged("b.txt", 50);
    f.items.push(later);
    sweeps.poll();
    vi.advanceTimersByTime(SWEEP_MS - 1);
    expect(f.access.layout.value.fences[0]!.items).toEqual([items[0]!.path]);
    vi.advanceTimersByTime(1);
    expect(f.access.layout.value.fences[0]!.items).toEqual([items[0]!.path, later.path]);

    sweeps.stop();
    const last = aged("c.txt", 60);
    f.items.push(last);
    vi.advanceTimersByTime(SWEEP_MS * 2);
    expect(f.access.layout.value.fences[0]!.items).not.toContain(last.path);
  });
});
