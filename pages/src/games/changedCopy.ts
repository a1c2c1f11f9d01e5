// Shows a game's picture, drawn in a canvas of its own, by copying to the visible canvas
// only the box that changed since the last copy. The engine repaints a canvas (and all
// the page lies under it) only where it was drawn on, so a frame in which a few things
// move costs the page a small repaint instead of the whole picture's.
import { changedBox } from "../shared/changedBox";

export class ChangedCopy {
  private shown = new Uint32Array(0);
  private width = 0;
  private height = 0;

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
    } else {
      const r = changedBox(this.shown, pixels, width, height);
      if (r) {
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
