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

const area = (r: PixelRect) => r.w * r.h;

function union(a: PixelRect, b: PixelRect): PixelRect {
  const x = Math.min(a.x, b.x);
  const y = Math.min(a.y, b.y);
  return {
    x,
    y,
    w: Math.max(a.x + a.w, b.x + b.w) - x,
    h: Math.max(a.y + a.h, b.y + b.h) - y,
  };
}

function overlap(a: PixelRect, b: PixelRect): boolean {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

/** Adds the rectangle to disjoint ones, joined with every one it reaches over. */
function absorb(out: PixelRect[], rect: PixelRect): void {
  let joined = rect;
  for (let k = 0; k < out.length;) {
    if (overlap(joined, out[k]!)) {
      joined = union(joined, out[k]!);
      out.splice(k, 1);
      k = 0;
    } else {
      k++;
    }
  }
  out.push(joined);
}

/**
 * At most `most` rectangles that cover the given ones and never overlap: overlapping
 * ones are joined, then the pair whose common bounding box adds the least area, until
 * few enough are left. (An engine given many small repaints at once repaints their
 * bounding box instead.)
 */
export function fewerRects(rects: readonly PixelRect[], most: number): PixelRect[] {
  const out: PixelRect[] = [];
  for (const rect of rects) absorb(out, rect);
  while (out.length > Math.max(1, most)) {
    let first = 0;
    let second = 1;
    let least = Infinity;
    for (let i = 0; i < out.length; i++) {
      for (let j = i + 1; j < out.length; j++) {
        const added = area(union(out[i]!, out[j]!)) - area(out[i]!) - area(out[j]!);
        if (added < least) {
          least = added;
          first = i;
          second = j;
        }
      }
    }
    const joined = union(out[first]!, out[second]!);
    out.splice(second, 1);
    out.splice(first, 1);
    absorb(out, joined);
  }
  return out;
}
