// Where a frame of the tank can differ from the last one: the boxes of what moves, in
// this frame and the last, and of the pictures made anew. The frame is drawn whole in a
// picture of its own, and only these boxes of it reach the canvas, so the engine repaints
// a few small rectangles instead of the whole tank. A frame that changes everywhere
// (the lit water made anew, the light of the day, the algae) reaches the canvas whole.
import { fewerRects, type PixelRect } from "../../shared/changedRects";

/** The most rectangles a frame copies: past about ten repaints the engine repaints their bounding box. */
const MOST = 6;
/** Pixels added around every box, for the soft edges of shapes. */
const MARGIN = 2;

export class FrameBoxes {
  private last: PixelRect[] = [];
  private next: PixelRect[] = [];
  private whole = true;
  private k = 1;
  private width = 1;
  private height = 1;

  /** Starts over for a canvas of width x height pixels at k pixels a world unit; the next frame is whole. */
  resize(width: number, height: number, k: number): void {
    this.width = width;
    this.height = height;
    this.k = k;
    this.whole = true;
    this.last = [];
    this.next = [];
  }

  /** The frame changes everywhere. */
  changeAll(): void {
    this.whole = true;
  }

  /** A box in world units, from (x0, y0) to (x1, y1). */
  add(x0: number, y0: number, x1: number, y1: number): void {
    const k = this.k;
    this.addPixels(Math.floor(x0 * k), Math.floor(y0 * k), Math.ceil(x1 * k), Math.ceil(y1 * k));
  }

  /** A square of world units around a point. */
  around(x: number, y: number, radius: number): void {
    this.add(x - radius, y - radius, x + radius, y + radius);
  }

  /** A box in pixels, from (x0, y0) to (x1, y1). */
  addPixels(x0: number, y0: number, x1: number, y1: number): void {
    const left = Math.max(0, x0 - MARGIN);
    const top = Math.max(0, y0 - MARGIN);
    const right = Math.min(this.width, x1 + MARGIN);
    const bottom = Math.min(this.height, y1 + MARGIN);
    if (right > left && bottom > top)
      this.next.push({ x: left, y: top, w: right - left, h: bottom - top });
  }

  /**
   * The rectangles of the canvas to copy for the frame just drawn (none but the whole
   * canvas when it changed everywhere), and the start of the next frame.
   */
  finish(): PixelRect[] {
    const rects = this.whole
      ? [{ x: 0, y: 0, w: this.width, h: this.height }]
      : fewerRects([...this.last, ...this.next], MOST);
    this.whole = false;
    [this.last, this.next] = [this.next, this.last];
    this.next.length = 0;
    return rects;
  }
}
