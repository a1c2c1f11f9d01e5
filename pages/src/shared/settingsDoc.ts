import { isJsonObject } from "./json";

export type LocaleSetting = "auto" | "sv" | "en";
export type ThemeSetting = "auto" | "dark" | "light";
export type IconSize = "small" | "medium" | "large";
export type DoubleClickAction = "toggle" | "none";

/** The user's choices, shared by every window through the "settings" document. */
export interface SettingsDoc {
  version: number;
  locale: LocaleSetting;
  theme: ThemeSetting;
  /** "windows" for the system's accent colour, else a CSS colour. */
  accent: string;
  /** Opacity of the fences' glass, 0.15 to 0.95. */
  glass: number;
  iconSize: IconSize;
  labelShadow: boolean;
  dblClick: DoubleClickAction;
  snap: boolean;
  pauseFullscreen: boolean;
  /** Read by the host at start-up only; no page changes it. */
  showWindowsIcons: boolean;
  welcomed: boolean;
  autoUpdate: boolean;
}

export const DEFAULT_SETTINGS: Readonly<SettingsDoc> = Object.freeze({
  version: 1,
  locale: "auto",
  theme: "auto",
  accent: "windows",
  glass: 0.55,
  iconSize: "medium",
  labelShadow: true,
  dblClick: "toggle",
  snap: true,
  pauseFullscreen: true,
  showWindowsIcons: false,
  welcomed: false,
  autoUpdate: true,
});

/** The accent swatches that the settings page offers besides "windows". */
export const ACCENT_SWATCHES: readonly string[] = Object.freeze([
  "#6e8cff",
  "#3fb8af",
  "#5ac466",
  "#f2b33d",
  "#ef6f53",
  "#e5568f",
  "#9b6cf0",
]);

/**
 * Any stored value as a complete settings document: the defaults overlaid by
 * the stored keys. Values are taken as they are (the readers clamp where it
 * matters), and keys this version does not know are kept for the next save.
 */
export function normalizeSettings(stored: unknown): SettingsDoc {
  return { ...DEFAULT_SETTINGS, ...(isJsonObject(stored) ? stored : {}), version: 1 };
}
