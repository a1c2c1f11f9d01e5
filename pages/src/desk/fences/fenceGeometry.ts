import {
  clampRect,
  findFreeSpot,
  snapRect,
  type FenceRecord,
  type Point,
  type Rect,
  type Size,
  type WidgetKind,
} from "../../shared";

/** The header's height, and so the height of a rolled-up fence. */
export const ROLLED_HEIGHT = 34;
/** |dx| + |dy| a press must travel before a fence moves or resizes. */
export const DRAG_THRESHOLD = 3;
export const MIN_FENCE_W = 180;
export const MIN_FENCE_H = 90;
/** How long the pointer rests on a rolled fence before it opens for a look. */
export const PEEK_DELAY_MS = 350;

export const GROUP_FENCE_SIZE: Readonly<Size> = Object.freeze({ w: 360, h: 240 });
export const PORTAL_FENCE_SIZE: Readonly<Size> = Object.freeze({ w: 400, h: 260 });
export const WIDGET_FENCE_SIZE: Readonly<Record<WidgetKind, Readonly<Size>>> = Object.freeze({
  aquarium: Object.freeze({ w: 420, h: 280 }),
  idlewar: Object.freeze({ w: 420, h: 240 }),
});

export type FenceMode = "move" | "resize";
export type ResizeEdge = "e" | "s" | "se";

/** The rectangle a fence takes on the desk: a rolled one only its header. */
export function occupiedRect(fence: Pick<FenceRecord, "x" | "y" | "w" | "h" | "rolled">): Rect {
  return { x: fence.x, y: fence.y, w: fence.w, h: fence.rolled ? ROLLED_HEIGHT : fence.h };
}

/** Whether a press has travelled far enough to move or resize. */
export function passedThreshold(dx: number, dy: number): boolean {
  return Math.abs(dx) + Math.abs(dy) >= DRAG_THRESHOLD;
}

/** The rectangle a move or a resize proposes, from the rectangle at the press. */
export function proposedRect(
  start: Rect,
  dx: number,
  dy: number,
  mode: FenceMode,
  edge: ResizeEdge = "se",
): Rect {
  if (mode === "move") return { x: start.x + dx, y: start.y + dy, w: start.w, h: start.h };
  return {
    x: start.x,
    y: start.y,
    w: edge.includes("e") ? Math.max(MIN_FENCE_W, start.w + dx) : start.w,
    h: edge.includes("s") ? Math.max(MIN_FENCE_H, start.h + dy) : start.h,
  };
}

/**
 * A fence rectangle kept inside the window, then, for moves with snapping on,
 * pulled onto the window's edges and the other fences' edges.
 */
export function placeFenceRect(
  rect: Rect,
  mode: FenceMode,
  viewport: Size,
  snap: boolean,
  others: readonly Rect[],
): Rect {
  const clamped = clampRect({ x: rect.x, y: rect.y, w: rect.w, h: rect.h }, viewport);
  return mode === "move" && snap ? snapRect(clamped, viewport, others) : clamped;
}

/** The default size of a new fence: its game's, else a group fence's. */
export function defaultFenceSize(widget: WidgetKind | undefined): Size {
  const size =
    widget !== undefined && Object.hasOwn(WIDGET_FENCE_SIZE, widget)
      ? WIDGET_FENCE_SIZE[widget]
      : GROUP_FENCE_SIZE;
  return { w: size.w, h: size.h };
}

/**
 * Where a new fence of `size` goes: just up-left of the point it was asked
 * for (kept inside the window), else the first free spot among the fences.
 */
export function newFencePosition(
  size: Size,
  point: Point | undefined,
  viewport: Size,
  occupied: readonly Rect[],
): Point {
  if (point) {
    const { x, y } = clampRect(
      { x: point.x - 20, y: point.y - 14, w: size.w, h: size.h },
      viewport,
    );
    return { x, y };
  }
  return findFreeSpot(viewport, size.w, size.h, occupied);
}
