import { describe, expect, it } from "vitest";
import { DEFAULT_SETTINGS, normalizeSettings } from "./settingsDoc";

describe("normalizeSettings", () => {
  it("has the defaults in their order", () => {
    expect(Object.entries(DEFAULT_SETTINGS)).toEqual([
      ["version", 1],
      ["locale", "auto"],
      ["theme", "auto"],
      ["accent", "windows"],
      ["glass", 0.55],
      ["iconSize", "medium"],
      ["labelShadow", true],
      ["dblClick", "toggle"],
      ["snap", true],
      ["pauseFullscreen", true],
      ["showWindowsIcons", false],
      ["welcomed", false],
      ["autoUpdate", true],
    ]);
  });

  it.each([null, undefined, 42, "settings", true, [], [{ theme: "light" }]])(
    "reads %j as the defaults",
    (stored) => {
      expect(normalizeSettings(stored)).toEqual(DEFAULT_SETTINGS);
    },
  );

  it("overlays stored keys, keeps unknown ones and sets the version", () => {
    expect(normalizeSettings({ theme: "light", future: { a: 1 }, version: 7 })).toEqual({
      ...DEFAULT_SETTINGS,
      theme: "light",
      future: { a: 1 },
      version: 1,
    });
  });

  it("takes stored values as they are, whatever their type or range", () => {
    const settings = normalizeSettings({ glass: 3, snap: "yes" });
    expect(settings.glass).toBe(3);
    expect(settings.snap).toBe("yes");
  });

  it("gives a fresh document each time", () => {
    const settings = normalizeSettings(null);
    settings.theme = "dark";
    expect(normalizeSettings(null).theme).toBe("auto");
    expect(DEFAULT_SETTINGS.theme).toBe("auto");
  });
});
