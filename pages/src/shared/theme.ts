import { DEFAULT_SETTINGS, type SettingsDoc } from "./settingsDoc";
import type { SystemState } from "./types";

/** The accent used when the settings follow the system and it has none. */
export const FALLBACK_ACCENT = "#6e8cff";

const GLASS_MIN = 0.15;
const GLASS_MAX = 0.95;

type ThemeSettings = Pick<SettingsDoc, "theme" | "accent" | "glass">;
type ThemeSystem = Pick<SystemState, "accent" | "light">;

/** Whether pages draw in the light theme. */
export function isLightTheme(settings: Pick<SettingsDoc, "theme">, system: ThemeSystem): boolean {
  return settings.theme === "light" || (settings.theme === "auto" && system.light);
}

// The settings document is not type-checked on load, so a glass value that is
// not a number at all falls back to the default rather than breaking the CSS.
function glassOf(glass: unknown): number {
  const value =
    typeof glass === "number" && Number.isFinite(glass) ? glass : DEFAULT_SETTINGS.glass;
  return Math.min(GLASS_MAX, Math.max(GLASS_MIN, value));
}

// A chosen accent is written into the pages' inline style, so only a colour
// in hexadecimal is taken: any other stored text (a damaged file) could add
// properties of its own there, even ones that load from the network.
const HEX_COLOUR = /^#(?:[0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;

function accentOf(accent: unknown, system: ThemeSystem): string {
  if (typeof accent === "string" && HEX_COLOUR.test(accent)) return accent;
  return system.accent ?? FALLBACK_ACCENT;
}

/** The theme as CSS custom properties, for the inline style of a page's root element. */
export function themeStyle(settings: ThemeSettings, system: ThemeSystem): string {
  const light = isLightTheme(settings, system);
  const accent = accentOf(settings.accent, system);
  const glass = glassOf(settings.glass);
  const properties: [string, string][] = light
    ? [
        ["--text", "#16181d"],
        ["--text-dim", "#16181d99"],
        ["--glass", `rgba(250, 251, 253, ${glass})`],
        ["--glass-strong", "rgba(250, 251, 253, 0.92)"],
        ["--line", "rgba(0, 0, 0, 0.10)"],
        ["--hover", "rgba(0, 0, 0, 0.06)"],
        ["--shadow", "0 10px 32px rgba(0, 0, 0, 0.18)"],
        ["--accent", accent],
      ]
    : [
        ["--text", "#f3f5fa"],
        ["--text-dim", "#f3f5fa99"],
        ["--glass", `rgba(20, 23, 32, ${glass})`],
        ["--glass-strong", "rgba(24, 27, 37, 0.94)"],
        ["--line", "rgba(255, 255, 255, 0.12)"],
        ["--hover", "rgba(255, 255, 255, 0.08)"],
        ["--shadow", "0 12px 40px rgba(0, 0, 0, 0.38)"],
        ["--accent", accent],
      ];
  return properties.map(([name, value]) => `${name}:${value}`).join(";");
}

/** The tint of a fence: a negative hue means the accent colour. */
export function hueColor(hue: number, light: boolean): string {
  if (hue < 0) return "var(--accent)";
  return light ? `hsl(${hue} 60% 45%)` : `hsl(${hue} 70% 62%)`;
}
