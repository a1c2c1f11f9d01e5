import type { IconSize } from "./settingsDoc";

/** Edge of the icon image in CSS pixels. */
export const ICON_PX: Readonly<Record<IconSize, number>> = Object.freeze({
  small: 32,
  medium: 48,
  large: 64,
});

/** The cell that one icon with its label takes, in CSS pixels. */
export const TILE_CELL: Readonly<Record<IconSize, Readonly<{ w: number; h: number }>>> =
  Object.freeze({
    small: Object.freeze({ w: 76, h: 74 }),
    medium: Object.freeze({ w: 88, h: 92 }),
    large: Object.freeze({ w: 104, h: 112 }),
  });
