// Plants, drawn at their base point; T is the frame time and A the sway amplitude.
import { hashNoise as h } from "./hashNoise";
import { turned } from "./turnedPath";

type Ctx = CanvasRenderingContext2D;
type PlantDrawer = (ctx: Ctx, x: number, y: number, T: number, A: number) => void;

function grass(ctx: Ctx, x: number, y: number, T: number, A: number): void {
  ctx.lineWidth = 2.4;
  ctx.lineCap = "round";
  for (let i = 0; i < 16; i++) {
    const bx = x - 70 + 9 * i + 6 * h(i);
    const height = 22 + 30 * h(i + 9);
    const bend = 3 * A * Math.sin(1.1 * T + 0.7 * i);
    ctx.beginPath();
    ctx.moveTo(bx, y);
    ctx.quadraticCurveTo(
      bx + bend * 0.3,
      y - height * 0.55,
      bx + bend + (h(i + 30) - 0.5) * 6,
      y - height,
    );
    ctx.strokeStyle = i % 2 === 0 ? "#5fae52" : "#3f8a3f";
    ctx.stroke();
  }
}

/** The centre of a kelp ribbon at point k of 15, bent more towards the tip. */
function kelpCentre(bx: number, i: number, k: number, T: number, A: number): number {
  return bx + 14 * A * Math.sin(0.7 * T + 0.45 * k + 1.3 * i) * Math.pow(k / 14, 1.2);
}

function kelpHalfWidth(k: number): number {
  return 7 * (1 - 0.55 * (k / 14)) + 1;
}

function kelp(ctx: Ctx, x: number, y: number, T: number, A: number): void {
  for (let i = 0; i < 4; i++) {
    const bx = x - 24 + 15 * i;
    const height = 230 + 150 * h(i + 40);
    ctx.beginPath();
    ctx.moveTo(kelpCentre(bx, i, 0, T, A) - kelpHalfWidth(0), y);
    // Up the left edge and back down the right one.
    for (let k = 0; k < 15; k++)
      ctx.lineTo(kelpCentre(bx, i, k, T, A) - kelpHalfWidth(k), y - (k / 14) * height);
    for (let k = 14; k >= 0; k--)
      ctx.lineTo(kelpCentre(bx, i, k, T, A) + kelpHalfWidth(k), y - (k / 14) * height);
    ctx.closePath();
    ctx.fillStyle = i % 2 === 0 ? "rgba(84,150,70,0.92)" : "rgba(60,120,58,0.92)";
    ctx.fill();
  }
}

/** Adds a leaf from its base (x, y) along the angle to the path; the caller fills. */
function leaf(ctx: Ctx, x: number, y: number, angle: number, length: number, width: number): void {
  const path = turned.begin(ctx, x, y, angle);
  path.moveTo(0, 0);
  path.quadraticCurveTo(width, -length * 0.5, 0, -length);
  path.quadraticCurveTo(-width, -length * 0.5, 0, 0);
}

function fern(ctx: Ctx, x: number, y: number, T: number, A: number): void {
  for (let i = 0; i < 6; i++) {
    const angle = -1.25 + 0.5 * i;
    const length = 80 + 50 * h(i + 70);
    const bend = 6 * A * Math.sin(0.9 * T + i);
    const tipX = x + Math.sin(angle) * length + bend;
    const tipY = y - Math.cos(angle) * length;
    const cx = x + Math.sin(angle) * length * 0.5;
    const cy = y - Math.cos(angle) * length * 0.62;
    ctx.beginPath();
    ctx.moveTo(x, y);
    ctx.quadraticCurveTo(cx, cy, tipX, tipY);
    ctx.strokeStyle = "#3e8d4c";
    ctx.lineWidth = 2.2;
    ctx.stroke();
    // The leaflets of a frond share one colour: one path, one fill.
    ctx.fillStyle = "#59ad5a";
    ctx.beginPath();
    for (let j = 1; j <= 6; j++) {
      const t = j / 7;
      const px = (1 - t) * (1 - t) * x + 2 * (1 - t) * t * cx + t * t * tipX;
      const py = (1 - t) * (1 - t) * y + 2 * (1 - t) * t * cy + t * t * tipY;
      const side = j % 2 === 0 ? 1 : -1;
      leaf(ctx, px, py, angle + side * 1.0, 16 * (1 - 0.5 * t), 4.5);
    }
    ctx.fill();
  }
}

function rosette(ctx: Ctx, x: number, y: number, T: number, A: number): void {
  for (let i = 0; i < 8; i++) {
    const angle = -1.3 + 0.37 * i + (7 * A * Math.sin(0.8 * T + 0.8 * i)) / 100;
    const length = 70 + 60 * h(i + 100);
    ctx.fillStyle = i % 2 === 0 ? "#4a9a48" : "#6fbd5c";
    ctx.beginPath();
    leaf(ctx, x, y, angle, length, 13);
    ctx.fill();
  }
}

function redweed(ctx: Ctx, x: number, y: number, T: number, A: number): void {
  for (let i = 0; i < 3; i++) {
    const bx = x - 14 + 14 * i;
    const height = 140 + 70 * h(i + 200);
    let px = bx;
    let py = y;
    for (let k = 1; k <= 9; k++) {
      const nx = bx + (10 * A * Math.sin(0.75 * T + 0.5 * k + i) * k) / 9;
      const ny = y - (height * k) / 9;
      ctx.beginPath();
      ctx.moveTo(px, py);
      ctx.lineTo(nx, ny);
      ctx.strokeStyle = "#c4523e";
      ctx.lineWidth = 2;
      ctx.stroke();
      ctx.fillStyle = "#e07a4f";
      const size = 14 * (1 - (0.4 * k) / 9);
      ctx.beginPath();
      leaf(ctx, nx, ny, -1.1, size, 4);
      leaf(ctx, nx, ny, 1.1, size, 4);
      ctx.fill();
      px = nx;
      py = ny;
    }
  }
}

export const PLANT_DRAWERS: Record<string, PlantDrawer> = { grass, kelp, fern, rosette, redweed };
