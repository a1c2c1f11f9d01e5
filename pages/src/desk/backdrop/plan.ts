import type { DeskBackdrop } from "../../shared";

/** The fences' glass: a blur of what lies behind them, more saturated. */
export const GLASS_FILTER = "blur(22px) saturate(1.5)";

/** What the desk page draws under everything else, and how its glass is made. */
export interface BackdropPlan {
  /** The desktop picture drawn behind the page, or null: the page is transparent. */
  picture: string | null;
  /** The blurred copy of the picture (preloaded with it), or null. */
  glass: string | null;
  /** A background layer for the fences' glass, under their tint: the blurred copy, or "none". */
  glassLayer: string;
  /** The fences' backdrop filter: the real one, or "none" where the engine does not draw it. */
  glassFilter: string;
  /** The page covers every pixel opaquely, so its view may be drawn directly. */
  opaque: boolean;
}

export const TRANSPARENT: BackdropPlan = {
  picture: null,
  glass: null,
  glassLayer: "none",
  glassFilter: GLASS_FILTER,
  opaque: false,
};

/**
 * The plan for a window. The page draws the desktop picture only while the
 * file manager's desktop icons are hidden: while they are shown, its desktop
 * must stay visible through the window. A directly drawn view draws no
 * backdrop filter, so there the fences show the host's blurred copy of the
 * picture instead; and since it must not be drawn translucently, the page
 * says when it has become opaque.
 */
export function planBackdrop(backdrop: DeskBackdrop | null, iconsHidden: boolean): BackdropPlan {
  if (!backdrop) return TRANSPARENT;
  const direct = backdrop.mode === "direct";
  const glassFilter = direct ? "none" : GLASS_FILTER;
  if (!iconsHidden || !backdrop.picture) return { ...TRANSPARENT, glassFilter };
  const glass = direct ? backdrop.glass : null;
  return {
    picture: backdrop.picture,
    glass,
    glassLayer: glass ? `url("${glass}") 0 0 / 100vw 100vh no-repeat fixed` : "none",
    glassFilter,
    opaque: direct,
  };
}
