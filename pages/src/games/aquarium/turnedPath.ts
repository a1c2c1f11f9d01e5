// Path points turned by an angle about a pivot before they reach the context. Drawing
// a fin or a leaf this way needs no save, rotate and restore of the context's state,
// which cost more than the shape itself in some engines.

type Ctx = CanvasRenderingContext2D;

export class TurnedPath {
  private ctx!: Ctx;
  private cos = 1;
  private sin = 0;
  private px = 0;
  private py = 0;

  /** Turns the points that follow by angle about (px, py), in the context's units. */
  begin(ctx: Ctx, px: number, py: number, angle: number): this {
    this.ctx = ctx;
    this.cos = Math.cos(angle);
    this.sin = Math.sin(angle);
    this.px = px;
    this.py = py;
    return this;
  }

  private x(x: number, y: number): number {
    return this.px + x * this.cos - y * this.sin;
  }

  private y(x: number, y: number): number {
    return this.py + x * this.sin + y * this.cos;
  }

  moveTo(x: number, y: number): void {
    this.ctx.moveTo(this.x(x, y), this.y(x, y));
  }

  lineTo(x: number, y: number): void {
    this.ctx.lineTo(this.x(x, y), this.y(x, y));
  }

  quadraticCurveTo(cx: number, cy: number, x: number, y: number): void {
    this.ctx.quadraticCurveTo(this.x(cx, cy), this.y(cx, cy), this.x(x, y), this.y(x, y));
  }

  bezierCurveTo(c1x: number, c1y: number, c2x: number, c2y: number, x: number, y: number): void {
    this.ctx.bezierCurveTo(
      this.x(c1x, c1y),
      this.y(c1x, c1y),
      this.x(c2x, c2y),
      this.y(c2x, c2y),
      this.x(x, y),
      this.y(x, y),
    );
  }
}

/** One for all drawing code: drawing is never interleaved, and a frame then allocates none. */
export const turned = new TurnedPath();
