// Where a picture changed, as one rectangle. A canvas drawn on in a frame is repainted by
// the engine (with all the page lies under it) rectangle by rectangle; each rectangle
// repainted costs about as much as a quarter of a compact game's area, and the engine
// repaints the bounding box of many, or of any that cover a quarter of it. So a game copies
// one box a frame: the bounding box of what changed.

export interface PixelRect {
  x: number;
  y: number;
  w: number;
  h: number;
}

/** The smallest rectangle holding every pixel where `next` differs from `prev` (both `width` x `height`, one number a pixel); undefined when none does. */
export function changedBox(
  prev: Uint32Array,
  next: Uint32Array,
  width: number,
  height: number,
): PixelRect | undefined {
  const differs = (y: number) => {
    for (let i = y * width, end = i + width; i < end; i++) if (prev[i] !== next[i]) return true;
    return false;
  };
  let top = 0;
  while (top < height && !differs(top)) top++;
  if (top === height) return undefined;
  let bottom = height - 1;
  while (!differs(bottom)) bottom--;
  let left = width;
  let right = -1;
  for (let y = top; y <= bottom; y++) {
    const row = y * width;
    for (let x = 0; x < left; x++) {
      if (prev[row + x] !== next[row + x]) {
        left = x;
        break;
      }
    }
    for (let x = width - 1; x > right; x--) {
      if (prev[row + x] !== next[row + x]) {
        right = x;
        break;
      }
    }
  }
  return { x: left, y: top, w: right - left + 1, h: bottom - top + 1 };
}

/** A rectangle growing to hold boxes given by their edges. */
export class BoxBounds {
  left = Infinity;
  top = Infinity;
  right = -Infinity;
  bottom = -Infinity;

  clear(): void {
    this.left = this.top = Infinity;
    this.right = this.bottom = -Infinity;
  }

  /** Grows to hold the box from (left, top) to (right, bottom). */
  add(left: number, top: number, right: number, bottom: number): void {
    this.left = Math.min(this.left, left);
    this.top = Math.min(this.top, top);
    this.right = Math.max(this.right, right);
    this.bottom = Math.max(this.bottom, bottom);
  }

  /** Grows to hold another's boxes. */
  addAll(other: BoxBounds): void {
    this.add(other.left, other.top, other.right, other.bottom);
  }

  /** The rectangle, undefined when it holds nothing. */
  rect(): PixelRect | undefined {
    if (!(this.right > this.left && this.bottom > this.top)) return undefined;
    return { x: this.left, y: this.top, w: this.right - this.left, h: this.bottom - this.top };
  }
}
