// Where a page menu and its submenus stand in the window.
import type { Point, Size } from "../../shared";

/** A menu keeps this far from every window edge. */
export const MENU_MARGIN = 4;
/** The size a menu counts as before it has been drawn and measured. */
export const UNMEASURED_MENU: Readonly<Size> = { w: 220, h: 200 };

/** The top-left corner of a menu of the given size asked for at a point. */
export function placeMenu(point: Point, menu: Size, viewport: Size): Point {
  return {
    x: Math.max(MENU_MARGIN, Math.min(point.x, viewport.w - menu.w - MENU_MARGIN)),
    y: Math.max(MENU_MARGIN, Math.min(point.y, viewport.h - menu.h - MENU_MARGIN)),
  };
}

/** A submenu opens just inside its parent item's right edge, a little above its top. */
export function submenuPoint(item: { right: number; top: number }): Point {
  return { x: item.right - 4, y: item.top - 6 };
}
