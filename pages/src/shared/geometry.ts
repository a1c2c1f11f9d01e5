// Placement on one desk window, in its CSS pixels; x and y are the top-left corner.

export interface Point {
  x: number;
  y: number;
}

export interface Size {
  w: number;
  h: number;
}

export interface Rect extends Point, Size {}

/** True when the rectangles share area; touching edges do not count. */
export function rectsOverlap(a: Rect, b: Rect): boolean {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

/** The parts of `rect` that `cover` leaves, as at most four rectangles. */
function uncovered(rect: Rect, cover: Rect): Rect[] {
  if (!rectsOverlap(rect, cover)) return [rect];
  const top = Math.max(rect.y, cover.y);
  const bottom = Math.min(rect.y + rect.h, cover.y + cover.h);
  const parts: Rect[] = [
    { x: rect.x, y: rect.y, w: rect.w, h: top - rect.y },
    { x: rect.x, y: bottom, w: rect.w, h: rect.y + rect.h - bottom },
    { x: rect.x, y: top, w: Math.max(rect.x, cover.x) - rect.x, h: bottom - top },
    {
      x: Math.min(rect.x + rect.w, cover.x + cover.w),
      y: top,
      w: rect.x + rect.w - Math.min(rect.x + rect.w, cover.x + cover.w),
      h: bottom - top,
    },
  ];
  return parts.filter((part) => part.w > 0 && part.h > 0);
}

/** True when the covers together hide every point of `rect`; an empty rectangle is hidden. */
export function rectHidden(rect: Rect, covers: readonly Rect[]): boolean {
  let left: Rect[] = rect.w > 0 && rect.h > 0 ? [rect] : [];
  for (const cover of covers) {
    if (left.length === 0) break;
    left = left.flatMap((part) => uncovered(part, cover));
  }
  return left.length === 0;
}

function overlapsAny(rect: Rect, occupied: readonly Rect[]): boolean {
  return occupied.some((other) => rectsOverlap(rect, other));
}

// How many cells fit along one side; always at least one, also for a
// degenerate cell, so the callers' loops end.
function cellsAlong(length: number, cell: number): number {
  const n = Math.floor(length / cell);
  return Number.isFinite(n) && n >= 1 ? n : 1;
}

/** Where icons go on the grid, and the scrolled column that takes those the grid has no cell for. */
export interface GridPlan {
  /** One position per icon; those past the grid's free cells lie in the well, one below another. */
  slots: Point[];
  /**
   * The visible box of the well: a run of free cells of one column, which
   * scrolls through the icons laid out in it. Null while every icon has a
   * cell of its own.
   */
  well: Rect | null;
}

/**
 * Positions for `count` icons on the grid, column by column from the left,
 * each column from the top, skipping occupied cells. When the grid has fewer
 * free cells than icons, no icon is laid over another: the last run of free
 * cells in one column becomes a well, and the icons from its first cell on
 * are laid out in it one below another, past its end, to be scrolled
 * through. With no free cell at all, the well is the top cell of the last
 * column.
 */
export function gridPlan(
  count: number,
  area: Size,
  cell: Size,
  occupied: readonly Rect[],
  margin: number = 12,
): GridPlan {
  const rows = cellsAlong(area.h - 2 * margin, cell.h);
  const columns = cellsAlong(area.w - 2 * margin, cell.w);
  const free: Point[] = [];
  for (let c = 0; c < columns && free.length <= count; c++) {
    for (let r = 0; r < rows && free.length <= count; r++) {
      const x = margin + c * cell.w;
      const y = margin + r * cell.h;
      if (!overlapsAny({ x, y, w: cell.w, h: cell.h }, occupied)) free.push({ x, y });
    }
  }
  if (free.length >= count) return { slots: free.slice(0, count), well: null };
  // The run of free cells that ends with the last one, in its column.
  let run = 0;
  const last = free.at(-1) ?? { x: margin + (columns - 1) * cell.w, y: margin };
  if (free.length > 0) {
    run = 1;
    while (run < free.length) {
      const above = free[free.length - 1 - run] as Point;
      if (above.x !== last.x || above.y !== last.y - run * cell.h) break;
      run++;
    }
  }
  const top = { x: last.x, y: last.y - Math.max(0, run - 1) * cell.h };
  const slots = free.slice(0, free.length - run);
  for (let k = 0; slots.length < count; k++) slots.push({ x: top.x, y: top.y + k * cell.h });
  return { slots, well: { ...top, w: cell.w, h: Math.max(1, run) * cell.h } };
}

const EDGE = 16;
const RIGHT_EDGE = 24;
const FENCE_GAP = 12;

/**
 * Where a new fence of w × h goes: the first free place scanning columns from
 * the right edge leftwards, each from the top down, keeping 12 px clear of
 * every occupied rectangle. With no free place, near the top middle.
 */
export function findFreeSpot(
  area: Size,
  w: number,
  h: number,
  occupied: readonly Rect[],
  step: number = 24,
): Point {
  const grown = occupied.map((r) => ({
    x: r.x - FENCE_GAP,
    y: r.y - FENCE_GAP,
    w: r.w + 2 * FENCE_GAP,
    h: r.h + 2 * FENCE_GAP,
  }));
  // A step that does not advance would never finish the scan.
  const stride = step > 0 ? step : 24;
  for (let x = area.w - w - RIGHT_EDGE; x >= EDGE; x -= stride) {
    for (let y = EDGE; y + h <= area.h - EDGE; y += stride) {
      if (!overlapsAny({ x, y, w, h }, grown)) return { x, y };
    }
  }
  return { x: Math.max(EDGE, area.w / 2 - w / 2), y: 80 };
}

const SCREEN_MARGIN = 8;

function nearest(current: number, candidates: readonly number[], threshold: number): number {
  let best = current;
  let bestDistance = Infinity;
  for (const candidate of candidates) {
    const distance = Math.abs(candidate - current);
    if (distance <= threshold && distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

/**
 * Pulls a moving rectangle onto a nearby edge: the window's edges (8 px in),
 * or another rectangle's edges aligned or `gap` apart. Each axis snaps on its
 * own, to the nearest candidate within `threshold`; the size never changes.
 */
export function snapRect<T extends Rect>(
  rect: T,
  area: Size,
  others: readonly Rect[],
  threshold: number = 10,
  gap: number = 8,
): T {
  const xs = [SCREEN_MARGIN, area.w - rect.w - SCREEN_MARGIN];
  const ys = [SCREEN_MARGIN, area.h - rect.h - SCREEN_MARGIN];
  for (const t of others) {
    xs.push(t.x, t.x + t.w + gap, t.x - rect.w - gap, t.x + t.w - rect.w);
    ys.push(t.y, t.y + t.h + gap, t.y - rect.h - gap, t.y + t.h - rect.h);
  }
  return { ...rect, x: nearest(rect.x, xs, threshold), y: nearest(rect.y, ys, threshold) };
}

function limit(value: number, low: number, high: number): number {
  return Math.min(Math.max(value, low), high);
}

/** The rectangle moved, and shrunk when needed, to lie inside the area. */
export function clampRect<T extends Rect>(rect: T, area: Size): T {
  const w = Math.min(rect.w, area.w - EDGE);
  const h = Math.min(rect.h, area.h - EDGE);
  return {
    ...rect,
    w,
    h,
    x: limit(rect.x, 0, area.w - w),
    y: limit(rect.y, 0, area.h - h),
  };
}
