import { rectsOverlap, type FenceRecord, type Size } from "../../shared";
import { occupiedRect } from "./fenceGeometry";

/**
 * The most fences one window builds. No arrangement a person makes on one
 * screen holds more (a 1280 × 720 window fits about 150 rolled fences side
 * by side), and this many glass fences still draw in about a second without
 * a GPU. A layout that holds thousands, planted or grown by a fault, would
 * otherwise leave the desk blank for minutes.
 */
export const MAX_DRAWN_FENCES = 100;

/**
 * The fences a window builds, of those it shows, in document order. Up to
 * the limit, all of them; beyond it, only those that reach into the window
 * (the rest could not be seen), and of those the last, which lie on top.
 * The layout keeps every fence: one that is not built comes when fewer
 * others stand in its way or it is brought into the window.
 */
export function fencesToDraw(
  fences: readonly FenceRecord[],
  viewport: Size,
  limit: number = MAX_DRAWN_FENCES,
): readonly FenceRecord[] {
  if (fences.length <= limit) return fences;
  const window = { x: 0, y: 0, w: viewport.w, h: viewport.h };
  const inWindow = fences.filter((fence) => rectsOverlap(occupiedRect(fence), window));
  return inWindow.length <= limit ? inWindow : inWindow.slice(inWindow.length - limit);
}
