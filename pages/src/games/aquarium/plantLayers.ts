// The owned plants, each drawn into a picture of its own that the frame copies. Plants sway
// slowly (their tips move at most about ten units a second), so a picture is redrawn
// only when it is a twentieth of a second old, and at most three of them in a frame: the
// sway then moves on fifteen times a second or more, in steps no one sees, while a frame
// draws about half the leaves and blades it would otherwise. A picture that holds nothing
// yet (a plant just bought, or any plant after a resize) is drawn in the frame whatever
// the count: a tank drawn only once, with its loop stopped, shows every plant too.
import { PLANTS } from "./catalogue";
import type { FrameBoxes } from "./frameBoxes";
import { PLANT_DRAWERS } from "./drawPlants";
import { context, offscreen } from "./layers";

/** The box around its base point, in world units, that a plant never leaves while swaying. */
interface Extent {
  left: number;
  right: number;
  up: number;
  down: number;
}

const EXTENT: Record<string, Extent> = {
  grass: { left: 80, right: 82, up: 60, down: 6 },
  kelp: { left: 52, right: 49, up: 386, down: 6 },
  fern: { left: 150, right: 150, up: 150, down: 20 },
  rosette: { left: 146, right: 146, up: 147, down: 19 },
  redweed: { left: 44, right: 44, up: 228, down: 8 },
};
const ANYWHERE: Extent = { left: 160, right: 160, up: 400, down: 20 };
const MAX_AGE = 0.05;
const MOST_PER_FRAME = 3;

/** The box around its base point, in world units, that the plant never leaves. */
export function plantExtent(plant: string): Extent {
  return EXTENT[plant] ?? ANYWHERE;
}

interface Layer {
  id: string;
  plant: string;
  canvas: HTMLCanvasElement;
  /** Where the picture lies on the canvas, in whole pixels. */
  left: number;
  top: number;
  /** The base point, in world units. */
  x: number;
  y: number;
  /** The frame time it was drawn at; NaN for never. */
  drawnAt: number;
}

/** Seconds since the picture was drawn; never drawn, or drawn at a later time, counts as stale. */
function ageOf(layer: Layer, T: number): number {
  return Number.isNaN(layer.drawnAt) || T < layer.drawnAt ? Infinity : T - layer.drawnAt;
}

export class PlantLayers {
  private readonly layers: Layer[] = PLANTS.map((p) => ({
    id: p.id,
    plant: p.plant,
    canvas: offscreen(1, 1),
    left: 0,
    top: 0,
    x: 0,
    y: 0,
    drawnAt: NaN,
  }));
  private k = 1;

  /** Places and sizes the pictures for a canvas of pw x ph pixels and the world's width and floor. */
  resize(pw: number, ph: number, k: number, width: number, floor: number): void {
    this.k = k;
    for (const [i, layer] of this.layers.entries()) {
      const extent = plantExtent(layer.plant);
      layer.x = PLANTS[i]!.slot * width;
      layer.y = floor + 8;
      const left = Math.max(0, Math.floor((layer.x - extent.left) * k));
      const top = Math.max(0, Math.floor((layer.y - extent.up) * k));
      const right = Math.min(pw, Math.ceil((layer.x + extent.right) * k));
      const bottom = Math.min(ph, Math.ceil((layer.y + extent.down) * k));
      layer.left = left;
      layer.top = top;
      layer.canvas.width = Math.max(1, right - left);
      layer.canvas.height = Math.max(1, bottom - top);
      layer.drawnAt = NaN;
    }
  }

  /** Draws the owned plants in catalogue order, redrawing the empty, then the stalest pictures. */
  draw(
    ctx: CanvasRenderingContext2D,
    items: readonly string[],
    T: number,
    sway: number,
    boxes: FrameBoxes,
  ): void {
    for (const layer of this.layers) {
      if (items.includes(layer.id) && Number.isNaN(layer.drawnAt)) this.redraw(layer, T, sway);
    }
    for (let redrawn = 0; redrawn < MOST_PER_FRAME; redrawn++) {
      let stalest: Layer | undefined;
      for (const layer of this.layers) {
        if (!items.includes(layer.id) || !(ageOf(layer, T) >= MAX_AGE)) continue;
        if (!stalest || ageOf(layer, T) > ageOf(stalest, T)) stalest = layer;
      }
      if (!stalest) break;
      this.redraw(stalest, T, sway);
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    for (const layer of this.layers) {
      if (!items.includes(layer.id)) continue;
      ctx.drawImage(layer.canvas, layer.left, layer.top);
      if (layer.drawnAt === T) {
        const { left, top, canvas } = layer;
        boxes.addPixels(left, top, left + canvas.width, top + canvas.height);
      }
    }
  }

  private redraw(layer: Layer, T: number, sway: number): void {
    const ctx = context(layer.canvas);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, layer.canvas.width, layer.canvas.height);
    ctx.setTransform(this.k, 0, 0, this.k, -layer.left, -layer.top);
    // Blades and stems have always been drawn with the round caps the grass leaves set.
    ctx.lineCap = "round";
    PLANT_DRAWERS[layer.plant]?.(ctx, layer.x, layer.y, T, sway);
    layer.drawnAt = T;
  }
}
