// Pictures drawn once and reused every frame: sprites, the background scene, the glass front and the algae.
import { DECOR } from "./catalogue";
import { floorLine } from "./derived";
import { backgroundLook } from "./backgrounds";
import { DECOR_DRAWERS } from "./drawDecor";
import { seededRandom } from "./random";

type Ctx = CanvasRenderingContext2D;

export function offscreen(w: number, h: number): HTMLCanvasElement {
  const canvas = document.createElement("canvas");
  canvas.width = w;
  canvas.height = h;
  return canvas;
}

export function context(canvas: HTMLCanvasElement): Ctx {
  const ctx = canvas.getContext("2d");
  if (!ctx) throw new Error("no 2d context");
  return ctx;
}

export function raySprite(rgb: string): HTMLCanvasElement {
  const canvas = offscreen(64, 512);
  const ctx = context(canvas);
  const down = ctx.createLinearGradient(0, 0, 0, 512);
  down.addColorStop(0, `rgba(${rgb},0.9)`);
  down.addColorStop(1, `rgba(${rgb},0)`);
  ctx.fillStyle = down;
  ctx.fillRect(0, 0, 64, 512);
  const across = ctx.createLinearGradient(0, 0, 64, 0);
  across.addColorStop(0, "rgba(0,0,0,0)");
  across.addColorStop(0.5, "rgba(0,0,0,1)");
  across.addColorStop(1, "rgba(0,0,0,0)");
  ctx.globalCompositeOperation = "destination-in";
  ctx.fillStyle = across;
  ctx.fillRect(0, 0, 64, 512);
  return canvas;
}

/**
 * A light ray as the frame shows it: the ray sprite stretched to its width and length and
 * slanted, drawn once at the canvas's scale so that a frame only copies it.
 */
export class SlantedRay {
  readonly canvas = offscreen(1, 1);
  /** How far right of the canvas's left edge the top middle of the ray lies, in pixels. */
  x = 0;

  draw(sprite: HTMLCanvasElement, width: number, length: number, k: number): void {
    const slant = 0.28 * length;
    this.x = Math.ceil(k * (width / 2 + slant)) + 1;
    this.canvas.width = this.x + Math.ceil((k * width) / 2) + 1;
    this.canvas.height = Math.ceil(k * length) + 1;
    const ctx = context(this.canvas);
    ctx.setTransform(k, 0, -0.28 * k, k, this.x, 0);
    ctx.drawImage(sprite, -width / 2, 0, width, length);
  }
}

export function glowSprite(): HTMLCanvasElement {
  const canvas = offscreen(64, 64);
  const ctx = context(canvas);
  const g = ctx.createRadialGradient(32, 32, 0, 32, 32, 32);
  g.addColorStop(0, "rgba(150,240,255,0.9)");
  g.addColorStop(0.4, "rgba(120,200,255,0.35)");
  g.addColorStop(1, "rgba(120,200,255,0)");
  ctx.fillStyle = g;
  ctx.fillRect(0, 0, 64, 64);
  return canvas;
}

export function pearlSprite(): HTMLCanvasElement {
  const canvas = offscreen(48, 48);
  const ctx = context(canvas);
  const halo = ctx.createRadialGradient(24, 24, 0, 24, 24, 24);
  halo.addColorStop(0, "rgba(255,240,250,0.55)");
  halo.addColorStop(1, "rgba(255,240,250,0)");
  ctx.fillStyle = halo;
  ctx.fillRect(0, 0, 48, 48);
  const ball = ctx.createRadialGradient(20, 19, 0, 24, 24, 9);
  ball.addColorStop(0, "#ffffff");
  ball.addColorStop(0.5, "#f6e6f1");
  ball.addColorStop(1, "#c9b2d0");
  ctx.fillStyle = ball;
  ctx.beginPath();
  ctx.arc(24, 24, 9, 0, Math.PI * 2);
  ctx.fill();
  return canvas;
}

export function waterGradient(ctx: Ctx, id: string, height: number, midAt: number): CanvasGradient {
  const look = backgroundLook(id);
  const g = ctx.createLinearGradient(0, 0, 0, height);
  g.addColorStop(0, look.top);
  g.addColorStop(midAt, look.mid);
  g.addColorStop(1, look.bottom);
  return g;
}

function ridge(
  ctx: Ctx,
  colour: string,
  floor: number,
  width: number,
  every: number,
  y: (x: number) => number,
) {
  ctx.beginPath();
  ctx.moveTo(0, floor);
  for (let x = 0; x <= width + 40; x += every) ctx.lineTo(x, y(x));
  ctx.lineTo(width, floor);
  ctx.closePath();
  ctx.fillStyle = colour;
  ctx.fill();
}

/** The background scene in world units (the context scaled by k): water, ridges, weed, decor, sand. */
export function drawBackground(
  ctx: Ctx,
  id: string,
  owned: readonly string[],
  width: number,
  height: number,
) {
  const look = backgroundLook(id);
  const floor = floorLine(height);
  const r = seededRandom(97 * id.length + 3);
  ctx.fillStyle = waterGradient(ctx, id, height, 0.55);
  ctx.fillRect(0, 0, width, height);
  ridge(
    ctx,
    look.far2,
    floor,
    width,
    40,
    (x) => floor - 90 - 40 * Math.sin(0.006 * x + 1) - 18 * r(),
  );
  ridge(ctx, look.far, floor, width, 30, (x) => floor - 40 - 22 * Math.sin(0.011 * x) - 12 * r());

  ctx.strokeStyle = look.far;
  ctx.lineCap = "round";
  const weeds = Math.round(width / 45);
  for (let i = 0; i < weeds; i++) {
    const x = r() * width;
    const h = 60 + 120 * r();
    ctx.lineWidth = 3 + 4 * r();
    const bend = (r() - 0.5) * 40;
    const tip = (r() - 0.5) * 30;
    ctx.beginPath();
    ctx.moveTo(x, floor - 20);
    ctx.quadraticCurveTo(x + bend, floor - 20 - 0.6 * h, x + tip, floor - 20 - h);
    ctx.stroke();
  }

  for (const item of DECOR) {
    if (owned.includes(item.id)) DECOR_DRAWERS[item.decor]?.(ctx, item.slot * width, floor + 10);
  }

  const sand = ctx.createLinearGradient(0, floor - 10, 0, height);
  sand.addColorStop(0, look.sand);
  sand.addColorStop(1, look.sandDark);
  ctx.fillStyle = sand;
  ctx.beginPath();
  ctx.moveTo(0, height);
  for (let x = 0; x <= width + 20; x += 20)
    ctx.lineTo(x, floor + 4 * Math.sin(0.018 * x) + 2 * Math.sin(0.05 * x));
  ctx.lineTo(width + 20, height);
  ctx.closePath();
  ctx.fill();

  const grains = Math.floor(width * 0.5);
  for (let i = 0; i < grains; i++) {
    const x = r() * width;
    const y = floor + 6 + r() * (height - floor - 6);
    ctx.fillStyle = r() < 0.5 ? "rgba(255,255,255,0.18)" : "rgba(60,40,20,0.18)";
    ctx.beginPath();
    ctx.arc(x, y, 0.8 + 2.2 * r(), 0, Math.PI * 2);
    ctx.fill();
  }
}

/** The glass front in device pixels: frame band, sheen, glint and vignette. */
export function drawFront(ctx: Ctx, width: number, height: number, k: number): void {
  ctx.clearRect(0, 0, width, height);
  const band = 12 * k;
  const frame = ctx.createLinearGradient(0, 0, 0, band);
  frame.addColorStop(0, "rgba(18,22,30,0.95)");
  frame.addColorStop(1, "rgba(40,46,58,0.9)");
  ctx.fillStyle = frame;
  ctx.fillRect(0, 0, width, band);
  const sheen = ctx.createLinearGradient(0, 0, 0.35 * width, height);
  sheen.addColorStop(0, "rgba(255,255,255,0.10)");
  sheen.addColorStop(0.35, "rgba(255,255,255,0)");
  ctx.fillStyle = sheen;
  ctx.fillRect(0, band, width, height - band);
  ctx.fillStyle = "rgba(255,255,255,0.06)";
  ctx.fillRect(0.04 * width, band, Math.max(2, 0.012 * width), height - band);
  const vignette = ctx.createRadialGradient(
    width / 2,
    0.45 * height,
    0.35 * Math.min(width, height),
    width / 2,
    height / 2,
    0.75 * Math.max(width, height),
  );
  vignette.addColorStop(0, "rgba(0,8,20,0)");
  vignette.addColorStop(1, "rgba(0,8,20,0.38)");
  ctx.fillStyle = vignette;
  ctx.fillRect(0, 0, width, height);
}

/** Algae blotches and specks in device pixels, the same pattern for every tank of a size. */
export function drawAlgae(ctx: Ctx, width: number, height: number): void {
  ctx.clearRect(0, 0, width, height);
  const r = seededRandom(77);
  const big = Math.max(width, height);
  for (let i = 0; i < 90; i++) {
    let x = r() * width;
    let y = r() * height;
    const s = r();
    if (s < 0.3) x = r() < 0.5 ? (x / width) * 0.12 * width : width - (x / width) * 0.12 * width;
    else if (s < 0.55) y = height * 0.7 + (y / height) * 0.3 * height;
    const radius = 0.06 * big * (0.5 + 1.4 * r());
    const g = 110 + Math.floor(r() * 50);
    const blot = ctx.createRadialGradient(x, y, 0, x, y, radius);
    blot.addColorStop(0, `rgba(70,${g},50,0.42)`);
    blot.addColorStop(1, `rgba(70,${g},50,0)`);
    ctx.fillStyle = blot;
    ctx.fillRect(x - radius, y - radius, radius * 2, radius * 2);
  }
  for (let i = 0; i < 260; i++) {
    const x = r() * width;
    const y = r() * height;
    const radius = 1 + 2.5 * r() * (width / 600);
    const g = 120 + Math.floor(r() * 60);
    const a = 0.25 + 0.3 * r();
    ctx.fillStyle = `rgba(60,${g},40,${a.toFixed(3)})`;
    ctx.beginPath();
    ctx.arc(x, y, radius, 0, Math.PI * 2);
    ctx.fill();
  }
}
