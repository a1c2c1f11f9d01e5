// Pictures of the still parts of grown fish (body, pattern, gill, eye), drawn once at the
// canvas's own pixel scale and reused: a frame then fills only the tail and the fins of
// each fish and places its picture, instead of filling a dozen shapes per fish.
import type { Species } from "./catalogue";
import { drawFishStill, stillBox } from "./drawFish";
import { context, offscreen } from "./layers";
import type { Palette } from "./palettes";

/** Enough for a full tank of different fish, each awake and asleep. */
const POOL = 64;
/** Pixels of clear border, so that the picture's edges are never cut when it is turned. */
const PAD = 2;

export interface FishSprite {
  canvas: HTMLCanvasElement;
  /** Where the picture lies, in model units. */
  x: number;
  y: number;
  w: number;
  h: number;
  used: number;
}

export class FishSprites {
  private readonly free: HTMLCanvasElement[] = Array.from({ length: POOL }, () => offscreen(1, 1));
  private readonly byKey = new Map<string, FishSprite>();
  private clock = 0;

  /** Forgets every picture (the canvas's scale changed); the canvases stay in the pool. */
  clear(): void {
    for (const sprite of this.byKey.values()) this.free.push(sprite.canvas);
    this.byKey.clear();
  }

  /**
   * The picture of a species' still parts in a palette stage, awake or asleep, at the
   * scale in pixels per model unit of a grown fish of the species.
   */
  get(spec: Species, p: Palette, stage: number, shut: boolean, scale: number): FishSprite {
    const key = `${spec.id}|${stage}|${shut ? 1 : 0}`;
    const used = ++this.clock;
    let sprite = this.byKey.get(key);
    if (!sprite) {
      sprite = this.draw(this.take(), spec, p, shut, scale);
      this.byKey.set(key, sprite);
    }
    sprite.used = used;
    return sprite;
  }

  /** A canvas from the pool, or the one of the picture used longest ago. */
  private take(): HTMLCanvasElement {
    const canvas = this.free.pop();
    if (canvas) return canvas;
    let oldest: [string, FishSprite] | undefined;
    for (const entry of this.byKey) if (!oldest || entry[1].used < oldest[1].used) oldest = entry;
    this.byKey.delete(oldest![0]);
    return oldest![1].canvas;
  }

  private draw(
    canvas: HTMLCanvasElement,
    spec: Species,
    p: Palette,
    shut: boolean,
    scale: number,
  ): FishSprite {
    const box = stillBox(spec);
    const pad = PAD / scale;
    canvas.width = Math.ceil(box.w * scale) + 2 * PAD;
    canvas.height = Math.ceil(box.h * scale) + 2 * PAD;
    const ctx = context(canvas);
    ctx.setTransform(scale, 0, 0, scale, PAD - box.x * scale, PAD - box.y * scale);
    drawFishStill(ctx, spec, p, shut ? 1 : 0);
    return {
      canvas,
      x: box.x - pad,
      y: box.y - pad,
      w: canvas.width / scale,
      h: canvas.height / scale,
      used: 0,
    };
  }
}
