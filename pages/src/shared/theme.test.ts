import { describe, expect, it } from "vitest";
import { DEFAULT_SETTINGS, type SettingsDoc } from "./settingsDoc";
import { hueColor, themeStyle } from "./theme";
import type { SystemState } from "./types";

const system = (overrides: Partial<SystemState> = {}): SystemState => ({
  accent: "#0078d4",
  light: false,
  busy: false,
  low_power: false,
  ...overrides,
});

function properties(style: string): Record<string, string> {
  return Object.fromEntries(
    style.split(";").map((part) => {
      const at = part.indexOf(":");
      return [part.slice(0, at), part.slice(at + 1)];
    }),
  );
}

describe("themeStyle", () => {
  it("writes the dark theme with the default settings, properties in order", () => {
    expect(themeStyle(DEFAULT_SETTINGS, system())).toBe(
      "--text:#f3f5fa;--text-dim:#f3f5fa99;--glass:rgba(20, 23, 32, 0.55);" +
        "--glass-strong:rgba(24, 27, 37, 0.94);--line:rgba(255, 255, 255, 0.12);" +
        "--hover:rgba(255, 255, 255, 0.08);--shadow:0 12px 40px rgba(0, 0, 0, 0.38);" +
        "--accent:#0078d4",
    );
  });

  it("writes the light theme", () => {
    expect(themeStyle({ ...DEFAULT_SETTINGS, theme: "light" }, system())).toBe(
      "--text:#16181d;--text-dim:#16181d99;--glass:rgba(250, 251, 253, 0.55);" +
        "--glass-strong:rgba(250, 251, 253, 0.92);--line:rgba(0, 0, 0, 0.10);" +
        "--hover:rgba(0, 0, 0, 0.06);--shadow:0 10px 32px rgba(0, 0, 0, 0.18);" +
        "--accent:#0078d4",
    );
  });

  it.each([
    ["auto", false, "#f3f5fa"],
    ["auto", true, "#16181d"],
    ["dark", true, "#f3f5fa"],
    ["light", false, "#16181d"],
    ["sepia", true, "#f3f5fa"],
  ])("theme %j on a system with light %j draws text %s", (theme, light, text) => {
    // Stored settings are not checked on load, so unknown themes reach here too.
    const settings = { ...DEFAULT_SETTINGS, theme: theme as SettingsDoc["theme"] };
    const style = themeStyle(settings, system({ light }));
    expect(properties(style)["--text"]).toBe(text);
  });

  it.each([
    [0.55, "rgba(20, 23, 32, 0.55)"],
    [2, "rgba(20, 23, 32, 0.95)"],
    [0.95, "rgba(20, 23, 32, 0.95)"],
    [0, "rgba(20, 23, 32, 0.15)"],
    [-1, "rgba(20, 23, 32, 0.15)"],
    [0.6000000000000001, "rgba(20, 23, 32, 0.6000000000000001)"],
    ["much" as unknown as number, "rgba(20, 23, 32, 0.55)"],
  ])("glass %j is written as %s", (glass, expected) => {
    expect(properties(themeStyle({ ...DEFAULT_SETTINGS, glass }, system()))["--glass"]).toBe(
      expected,
    );
  });

  it.each([
    ["windows", "#0078d4", "#0078d4"],
    ["windows", null, "#6e8cff"],
    ["#ef6f53", "#0078d4", "#ef6f53"],
    ["#ef6f53", null, "#ef6f53"],
    ["#AbC", null, "#AbC"],
    // A damaged settings file: anything but a colour is read as the system's.
    ["red;background:url(https://tracker.example/t)", "#0078d4", "#0078d4"],
    ["#ef6f53;color:red", null, "#6e8cff"],
    ["var(--text)", null, "#6e8cff"],
    ["#ef6f5", null, "#6e8cff"],
    [42 as unknown as string, "#0078d4", "#0078d4"],
  ])("accent %j with system accent %j gives %s", (accent, systemAccent, expected) => {
    const style = themeStyle({ ...DEFAULT_SETTINGS, accent }, system({ accent: systemAccent }));
    expect(properties(style)["--accent"]).toBe(expected);
    expect(Object.keys(properties(style))).toHaveLength(8);
  });
});

describe("hueColor", () => {
  it.each([
    [-1, false, "var(--accent)"],
    [-1, true, "var(--accent)"],
    [205, false, "hsl(205 70% 62%)"],
    [205, true, "hsl(205 60% 45%)"],
    [0, false, "hsl(0 70% 62%)"],
  ])("hue %d (light %j) is %s", (hue, light, expected) => {
    expect(hueColor(hue, light)).toBe(expected);
  });
});
