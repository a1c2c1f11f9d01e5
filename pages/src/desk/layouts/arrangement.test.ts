import { beforeEach, describe, expect, it, vi } from "vitest";
import { nextTick } from "vue";
import { i18n, type LayoutDoc } from "../../shared";
import { groupFence } from "../../shared/testFixtures";
import { switchArrangement, followArrangement } from "./arrangement";
import { createDesk } from "../desk";
import { followTrayLocale } from "../state/trayLocale";
import { deskInfo, host, settle } from "../testing/testHost";
import { memoryStore, recordedNotices } from "../testing/testModel";

vi.mock("../../platform", async () => (await import("../testing/testHost")).platformMock);

const RESTORED = "Your displays changed. The layout for this setup is back.";

beforeEach(() => {
  host.reset();
  i18n.locale = "en";
});

describe("switchArrangement", () => {
  it("keeps each of three arrangements' geometry and brings it back on return", () => {
    const store = memoryStore({
      fences: [groupFence("f", { x: 10, y: 20, w: 300, h: 200 })],
      loose: { "/d/a.txt": { m: 0, x: 12, y: 12 } },
    });
    const notices = recordedNotices();
    const geometry = () => {
      const f = store.value.fences[0]!;
      return [f.monitor, f.x, f.y, f.w, f.h, f.rolled, store.value.loose["/d/a.txt"]];
    };
    const place = (x: number, rolled: boolean) =>
      store.update((doc) => {
        Object.assign(doc.fences[0]!, { x, monitor: x > 1000 ? 1 : 0, rolled });
        doc.loose["/d/a.txt"] = { m: 0, x, y: 12 };
      });

    const steps: [string, (() => void) | null, string[]][] = [
      ["one", null, []],
      ["two", () => place(1500, true), []],
      ["three", () => place(700, false), []],
      ["one", null, [RESTORED]],
      ["two", null, [RESTORED]],
      ["three", null, [RESTORED]],
    ];
    const seen = new Map<string, unknown[]>();
    for (const [key, change, notes] of steps) {
      notices.texts.length = 0;
      expect(switchArrangement(store, key, notices)).toBe(true);
      expect(store.value.setup).toBe(key);
      expect(notices.texts).toEqual(notes);
      if (seen.has(key)) expect(geometry()).toEqual(seen.get(key));
      change?.();
      seen.set(key, geometry());
    }
  });

  it.each([
    ["an empty key", { setup: "one" }, ""],
    ["the key it already has", { setup: "one" }, "one"],
    ["an empty key on a first start", {}, ""],
  ])("switches nothing for %s", (_, layout: Partial<LayoutDoc>, key) => {
    const store = memoryStore(layout);
    const before = store.snapshot();
    const notices = recordedNotices();
    expect(switchArrangement(store, key, notices)).toBe(false);
    expect(store.value).toEqual(before);
    expect(notices.texts).toEqual([]);
  });
});

async function pageWith(primary: boolean, settings: Record<string, unknown> = {}) {
  host.documents.set("layout", { version: 1, fences: [], loose: {}, hidden: false, setup: "old" });
  host.documents.set("settings", settings);
  const desk = createDesk();
  desk.state.knownFolders = host.folders;
  desk.state.systemLocale = "sv";
  followArrangement(desk, recordedNotices());
  followTrayLocale(desk);
  desk.state.deskDescription = deskInfo({ primary, setup: "new" });
  await settle();
  return desk;
}

describe("the primary window's duties", () => {
  it("files the layout under the new arrangement and tells the tray its language", async () => {
    const desk = await pageWith(true, { locale: "auto" });
    expect(desk.state.layout.value.setup).toBe("new");
    expect(host.documents.get("layout")).toMatchObject({ setup: "new" });
    expect(host.callsOf("set_tray_locale")).toEqual([{ locale: "sv" }]);

    desk.state.settings.update((s) => (s.locale = "en"));
    await nextTick();
    desk.state.settings.update((s) => (s.locale = "en"));
    desk.state.systemLocale = "en";
    await nextTick();
    expect(host.callsOf("set_tray_locale")).toEqual([{ locale: "sv" }, { locale: "en" }]);
  });

  it("are left alone by a window that is not primary", async () => {
    const desk = await pageWith(false);
    expect(desk.state.layout.value.setup).toBe("old");
    expect(host.callsOf("set_tray_locale")).toEqual([]);
  });
});
