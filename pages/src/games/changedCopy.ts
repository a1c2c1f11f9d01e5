// Shows a game's picture, drawn in a canvas of its own, by copying to the visible canvas
// only the parts that changed since the last copy. The engine repaints a canvas (and all
// the page lies under it) only where it was drawn on, so a frame in which a few things
// move costs the page a few small repaints instead of the whole picture's. Past a handful
// of repaints the engine repaints their bounding box instead: the changed parts are
// gathered into a few rectangles.
import { changedRects, fewerRects } from "../shared/changedRects";

export interface CopyShape {
  /** Rows of the picture looked at together. */
  band: number;
  /** Changed columns of a band less than this far apart are copied together. */
  gap: number;
  /** The most rectangles a frame copies. */
  most: number;
}

export class ChangedCopy {
  private shown = new Uint32Array(0);
  private columns = new Uint8Array(0);
  private width = 0;
  private height = 0;

  constructor(private readonly shape: CopyShape) {}

  /** Forgets what the target shows (it was resized or drawn over): the next copy is whole. */
  reset(): void {
    this.width = 0;
  }

  /**
   * Copies what changed of `source` (read through `read`, its own context) to `target`,
   * each source pixel as `scale` x `scale` target pixels from the target's origin.
   */
  copy(
    source: HTMLCanvasElement,
    read: CanvasRenderingContext2D,
    target: CanvasRenderingContext2D,
    scale: number,
  ): void {
    const { width, height } = source;
    const pixels = new Uint32Array(read.getImageData(0, 0, width, height).data.buffer);
    if (width !== this.width || height !== this.height) {
      target.drawImage(source, 0, 0, width * scale, height * scale);
      this.width = width;
      this.height = height;
      this.columns = new Uint8Array(width);
    } else {
      const { band, gap, most } = this.shape;
      const changed = changedRects(this.shown, pixels, width, height, band, gap, this.columns);
      for (const r of fewerRects(changed, most)) {
        target.drawImage(
          source,
          r.x,
          r.y,
          r.w,
          r.h,
          r.x * scale,
          r.y * scale,
          r.w * scale,
          r.h * scale,
        );
      }
    }
    this.shown = pixels;
  }
}
