/** The slice of a fence's items that its body shows, and the room the rest takes. */
export interface BodyWindow {
  start: number;
  end: number;
  /** Height kept empty above the first shown row, in px. */
  before: number;
  /** Height kept empty below the last shown row, in px. */
  after: number;
}

const GAP = 2;
const PADDING = 8;

/**
 * Which items a fence body of `width` × `height` scrolled to `scrollTop`
 * draws: the rows in view and one more on each side. Rows out of view stay
 * out of the page, so a fence of hundreds of items costs only what it shows.
 */
export function bodyWindow(
  count: number,
  cell: { w: number; h: number },
  width: number,
  height: number,
  scrollTop: number,
): BodyWindow {
  const columns = Math.max(1, Math.floor((width - 2 * PADDING + GAP) / (cell.w + GAP)));
  const rows = Math.ceil(count / columns);
  const row = cell.h + GAP;
  const first = Math.max(0, Math.floor((scrollTop - PADDING) / row) - 1);
  const last = Math.min(rows, Math.ceil((scrollTop + height) / row) + 1);
  if (width <= 0 || height <= 0 || last <= first) {
    return {
      start: 0,
      end: Math.min(count, columns),
      before: 0,
      after: Math.max(0, rows - 1) * row,
    };
  }
  return {
    start: first * columns,
    end: Math.min(count, last * columns),
    before: first * row,
    after: Math.max(0, rows - last) * row,
  };
}
