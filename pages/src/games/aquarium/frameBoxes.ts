// Where a frame of the tank can differ from the last one: the boxes of what moves, in
// this frame and the last, and of the pictures made anew. The frame is drawn whole in a
// picture of its own, and only the bounding box of these boxes reaches the canvas: the
// engine repainted that box anyway in nearly every frame of a tank (the boxes covered a
// quarter of it or more), and boxes it repaints one by one each cost a repaint of their
// own. A frame that changes everywhere (the lit water made anew, the light of the day,
// the algae) reaches the canvas whole.
import { BoxBounds, type PixelRect } from "../../shared/changedBox";

/** Pixels added around every box, for the soft edges of shapes. */
const MARGIN = 2;

export class FrameBoxes {
  private last = new BoxBounds();
  private next = new BoxBounds();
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
    this.last.clear();
    this.next.clear();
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
    if (right > left && bottom > top) this.next.add(left, top, right, bottom);
  }

  /**
   * The rectangle of the canvas to copy for the frame just drawn (the whole canvas when
   * it changed everywhere, none when nothing moved), and the start of the next frame.
   */
  finish(): PixelRect | undefined {
    let rect: PixelRect | undefined = { x: 0, y: 0, w: this.width, h: this.height };
    if (!this.whole) {
      this.last.addAll(this.next);
      rect = this.last.rect();
    }
    this.whole = false;
    [this.last, this.next] = [this.next, this.last];
    this.next.clear();
    return rect;
  }
}
