import type { DeskBackdrop } from "../../shared";

/** The fences' glass: a blur of what lies behind them, more saturated. */
export const GLASS_FILTER = "blur(22px) saturate(1.5)";

/**
 * The plain colour of a desk that must cover its window and has no desktop
 * picture to draw: a dark grey, under which white labels read well.
 */
export const PLAIN_DESK = "#3a3a3a";

/** What the desk page draws under everything else, and how its glass is made. */
export interface BackdropPlan {
  /** The desktop picture drawn behind the page, or null. */
  picture: string | null;
  /** A plain colour drawn behind the page where it has no picture but must be opaque, or null. */
  colour: string | null;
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
  colour: null,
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
 *
 * Where even a transparent page would be drawn directly (nothing composites
 * the screen), nothing can show through it, and whatever moves on it would
 * leave copies behind: there the page always covers its window, with the
 * published picture, else a plain colour.
 *
 * Without a GPU a page that stays transparent is composited in software:
 * slowly, and under a compositing manager the first frame of something
 * that passes (a rubber band's corner) now and then stays on the screen
 * after it has gone. Where no picture is published the compositing manager
 * does not show the root's own colour either but a fill of its own, so
 * there too, while the file manager's icons are hidden, the page covers its
 * window with the plain colour and is drawn directly.
 */
export function planBackdrop(backdrop: DeskBackdrop | null, iconsHidden: boolean): BackdropPlan {
  if (!backdrop) return TRANSPARENT;
  const direct = backdrop.mode === "direct";
  const glassFilter = direct ? "none" : GLASS_FILTER;
  const covers = iconsHidden || (direct && !backdrop.see_through);
  if (!backdrop.picture) {
    if (direct && covers) return { ...TRANSPARENT, colour: PLAIN_DESK, glassFilter, opaque: true };
    return { ...TRANSPARENT, glassFilter };
  }
  if (!covers) return { ...TRANSPARENT, glassFilter };
  const glass = direct ? backdrop.glass : null;
  return {
    picture: backdrop.picture,
    colour: null,
    glass,
    glassLayer: glass ? `url("${glass}") 0 0 / 100vw 100vh no-repeat fixed` : "none",
    glassFilter,
    opaque: direct,
  };
}
