// Where two pictures of the same size differ, as a few rectangles: a canvas that copies
// only these to the screen lets the engine repaint only them.

export interface PixelRect {
  x: number;
  y: number;
  w: number;
  h: number;
}

/**
 * The rectangles, band by band of `band` rows, that hold every pixel where `next`
 * differs from `prev` (both `width` x `height`, one number a pixel). Within a band,
 * changed columns less than `gap` apart share a rectangle. The rectangles never overlap.
 */
export function changedRects(
  prev: Uint32Array,
  next: Uint32Array,
  width: number,
  height: number,
  band: number,
  gap: number,
  columns: Uint8Array = new Uint8Array(width),
): PixelRect[] {
  const rects: PixelRect[] = [];
  for (let top = 0; top < height; top += band) {
    const rows = Math.min(band, height - top);
    columns.fill(0, 0, width);
    let any = false;
    for (let y = top; y < top + rows; y++) {
      const row = y * width;
      for (let x = 0; x < width; x++) {
        if (prev[row + x] !== next[row + x]) {
          columns[x] = 1;
          any = true;
        }
      }
    }
    if (!any) continue;
    let start = -1;
    let end = -1;
    for (let x = 0; x < width; x++) {
      if (!columns[x]) continue;
      if (start >= 0 && x - end > gap) {
        rects.push({ x: start, y: top, w: end - start + 1, h: rows });
        start = -1;
      }
      if (start < 0) start = x;
      end = x;
    }
    rects.push({ x: start, y: top, w: end - start + 1, h: rows });
  }
  return rects;
}
