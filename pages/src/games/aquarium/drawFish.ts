// The fish model: about 100 units long, facing right, nose at positive x, centred on 0,0.
import type { BodyShape, Species, TailShape } from "./catalogue";
import type { Palette } from "./palettes";

type Ctx = CanvasRenderingContext2D;

const HALF_HEIGHT: Record<Exclude<BodyShape, "eel">, number> = {
  slim: 17,
  round: 29,
  disc: 40,
  torpedo: 13,
  puff: 34,
};

export function halfHeight(shape: BodyShape): number {
  return shape === "eel" ? 9.5 : HALF_HEIGHT[shape];
}

const SPOTS: readonly (readonly [number, number])[] = [
  [12, -0.45],
  [-6, -0.15],
  [22, 0.2],
  [-20, -0.5],
  [-24, 0.2],
  [2, 0.45],
  [30, -0.1],
  [-12, 0.3],
  [14, -0.05],
];

function ellipse(
  ctx: Ctx,
  x: number,
  y: number,
  rx: number,
  ry: number,
  rotation: number,
  fill: string,
): void {
  ctx.beginPath();
  ctx.ellipse(x, y, rx, ry, rotation, 0, Math.PI * 2);
  ctx.fillStyle = fill;
  ctx.fill();
}

function circle(ctx: Ctx, x: number, y: number, r: number, fill: string): void {
  ctx.beginPath();
  ctx.arc(x, y, r, 0, Math.PI * 2);
  ctx.fillStyle = fill;
  ctx.fill();
}

function tail(ctx: Ctx, kind: TailShape, a: number, phase: number): void {
  ctx.beginPath();
  switch (kind) {
    case "fan":
      ctx.moveTo(0, -3);
      ctx.quadraticCurveTo(-12, -a * 0.5, -28, -a);
      ctx.quadraticCurveTo(-22, 0, -28, a);
      ctx.quadraticCurveTo(-12, a * 0.5, 0, 3);
      break;
    case "fork":
      ctx.moveTo(0, -3);
      ctx.quadraticCurveTo(-12, -a * 0.45, -30, -1.05 * a);
      ctx.quadraticCurveTo(-24, -a * 0.35, -16, 0);
      ctx.quadraticCurveTo(-24, a * 0.35, -30, 1.05 * a);
      ctx.quadraticCurveTo(-12, a * 0.45, 0, 3);
      break;
    case "veil": {
      const r1 = Math.sin(phase - 1.2) * 9;
      const r2 = Math.sin(phase - 2.2) * 12;
      ctx.moveTo(0, -4);
      ctx.bezierCurveTo(-18, -1.5 * a, -46, -1.5 * a + r1, -64, -0.7 * a + r2);
      ctx.quadraticCurveTo(-50 + r1 * 0.5, r2 * 0.3, -62, 0.7 * a + r2);
      ctx.bezierCurveTo(-46, 1.5 * a + r1, -18, 1.5 * a, 0, 4);
      break;
    }
    case "round":
      ctx.moveTo(0, -4);
      ctx.quadraticCurveTo(-8, -a * 0.9, -20, -a * 0.85);
      ctx.bezierCurveTo(-32, -a * 0.6, -32, a * 0.6, -20, a * 0.85);
      ctx.quadraticCurveTo(-8, a * 0.9, 0, 4);
      break;
    case "tiny":
      ctx.moveTo(0, -2);
      ctx.lineTo(-13, -9);
      ctx.quadraticCurveTo(-9, 0, -13, 9);
      ctx.lineTo(0, 2);
      break;
  }
  ctx.closePath();
  ctx.fill();
}

function fins(ctx: Ctx, spec: Species, o: number, phase: number): void {
  const f = 4 * Math.sin(phase - 0.8);
  ctx.beginPath();
  if (spec.shape === "disc") {
    for (const side of [-1, 1]) {
      ctx.moveTo(18, side * 0.8 * o);
      ctx.quadraticCurveTo(-2, side * 2.05 * o, -26 + f, side * 1.8 * o);
      ctx.quadraticCurveTo(-30, side * 1.1 * o, -32, side * 0.45 * o);
      ctx.closePath();
    }
  } else if (spec.longFins) {
    ctx.moveTo(14, -0.9 * o);
    ctx.quadraticCurveTo(-12, -1.65 * o, -44 + f, -1.5 * o);
    ctx.quadraticCurveTo(-32, -1.0 * o, -30, -0.6 * o);
    ctx.closePath();
    ctx.moveTo(4, 0.85 * o);
    ctx.quadraticCurveTo(-14, 1.45 * o, -38 + f, 1.3 * o);
    ctx.quadraticCurveTo(-26, 0.95 * o, -22, 0.7 * o);
    ctx.closePath();
  } else if (spec.shape === "torpedo") {
    ctx.moveTo(10, -0.85 * o);
    ctx.lineTo(-8, -2.1 * o);
    ctx.lineTo(-18 + f * 0.3, -0.8 * o);
    ctx.closePath();
    ctx.moveTo(-4, 0.8 * o);
    ctx.lineTo(-16 + f * 0.3, 1.5 * o);
    ctx.lineTo(-20, 0.7 * o);
    ctx.closePath();
  } else {
    ctx.moveTo(10, -0.9 * o);
    ctx.quadraticCurveTo(-2, -1.45 * o, -16 + f * 0.5, -1.4 * o);
    ctx.quadraticCurveTo(-18, -1.0 * o, -22, -0.7 * o);
    ctx.closePath();
  }
  ctx.fill();
}

function bodyPath(ctx: Ctx, shape: BodyShape, o: number): void {
  const nose = shape === "torpedo" ? 56 : shape === "disc" ? 44 : 50;
  const root = shape === "disc" ? -36 : -40;
  const front = shape === "round" || shape === "puff" ? 0.95 : 0.75;
  const neck = shape === "disc" ? 0.3 : 0.2;
  ctx.beginPath();
  ctx.moveTo(nose, 0);
  ctx.bezierCurveTo(nose, -front * o, nose * 0.45, -o, 0, -o);
  ctx.bezierCurveTo(root * 0.55, -o, root + 6, -o * 0.45, root, -o * neck);
  ctx.lineTo(root, o * neck);
  ctx.bezierCurveTo(root + 6, o * 0.45, root * 0.55, o, 0, o);
  ctx.bezierCurveTo(nose * 0.45, o, nose, front * o, nose, 0);
  ctx.closePath();
}

function pattern(ctx: Ctx, spec: Species, p: Palette, o: number): void {
  ctx.fillStyle = p.accent;
  switch (spec.pattern) {
    case "stripes":
      ctx.fillRect(-44, -0.22 * o, 100, 0.2 * o);
      ctx.fillRect(-44, 0.2 * o, 100, 0.13 * o);
      break;
    case "bars":
      for (const x of [-22, -2, 18]) ctx.fillRect(x - 3, -1.2 * o, 6, 2.4 * o);
      break;
    case "spots":
      for (const [x, y] of SPOTS) circle(ctx, x, y * o, 3.6, p.accent);
      break;
    case "dots":
      for (const [x, y] of SPOTS) circle(ctx, 0.9 * x, 0.9 * y * o, 1.9, p.accent);
      break;
    case "glowline":
      ctx.lineCap = "round";
      ctx.beginPath();
      ctx.moveTo(-38, -0.05 * o);
      ctx.lineTo(40, -0.05 * o);
      ctx.strokeStyle = p.accentSoft;
      ctx.lineWidth = 0.3 * o;
      ctx.stroke();
      ctx.strokeStyle = p.accent;
      ctx.lineWidth = 0.11 * o;
      ctx.stroke();
      break;
    case "bands":
      for (const x of [-24, 6, 32]) {
        ctx.fillStyle = p.dark;
        ctx.fillRect(x - 7, -1.2 * o, 14, 2.4 * o);
        ctx.fillStyle = p.accent;
        ctx.fillRect(x - 5, -1.2 * o, 10, 2.4 * o);
      }
      break;
    case "none":
      break;
  }
}

function eye(ctx: Ctx, x: number, y: number, r: number, sleep: number): void {
  if (sleep > 0.6) {
    ctx.beginPath();
    ctx.arc(x, y - r * 0.3, r * 0.8, 0.15 * Math.PI, 0.85 * Math.PI);
    ctx.strokeStyle = "rgba(20,20,30,0.85)";
    ctx.lineWidth = 2;
    ctx.stroke();
    return;
  }
  circle(ctx, x, y, r, "#f8fbff");
  circle(ctx, x + 0.2 * r, y, 0.58 * r, "#101421");
  circle(ctx, x + 0.4 * r, y - 0.3 * r, 0.22 * r, "#ffffff");
}

function eel(ctx: Ctx, p: Palette, phase: number, sleep: number): void {
  const wave = 7 * (1 - 0.6 * sleep);
  for (let i = 11; i >= 0; i--) {
    const x = 50 - 10.5 * i;
    const y = Math.sin(phase - 0.65 * i) * wave * (i / 11);
    const r = 9.5 * (1 - (0.7 * i) / 11);
    circle(ctx, x, y, r, p.body);
    if (i > 0 && i % 2 === 0) circle(ctx, x, y - r * 0.25, Math.max(1.2, r * 0.28), p.accent);
  }
  ellipse(ctx, 46, 3, 7, 4, 0, p.belly);
  eye(ctx, 50, -3, 4.2, sleep);
}

/** Draws the fish with the context's transform placing the model. */
export function drawFishModel(
  ctx: Ctx,
  spec: Species,
  p: Palette,
  phase: number,
  sleep: number,
): void {
  if (spec.shape === "eel") {
    eel(ctx, p, phase, sleep);
    return;
  }
  const o = halfHeight(spec.shape);
  const swing = Math.sin(phase) * (0.32 - 0.2 * sleep);
  ctx.fillStyle = p.fin;
  ctx.save();
  ctx.translate(spec.shape === "disc" ? -33 : -37, 0);
  ctx.rotate(swing);
  tail(ctx, spec.tail, Math.max(13, 0.8 * o), phase);
  ctx.restore();
  fins(ctx, spec, o, phase);

  bodyPath(ctx, spec.shape, o);
  ctx.fillStyle = p.body;
  ctx.fill();
  ctx.save();
  ctx.clip();
  ellipse(ctx, 6, 0.8 * o, 52, 0.62 * o, 0, p.belly);
  pattern(ctx, spec, p, o);
  ellipse(ctx, 0, -1.15 * o, 62, 0.55 * o, 0, "rgba(0,10,30,0.14)");
  ellipse(ctx, 16, -0.45 * o, 22, 0.16 * o, -0.08, "rgba(255,255,255,0.16)");
  ctx.restore();

  ctx.beginPath();
  ctx.arc(26, 0, 0.62 * o, -0.95, 0.95);
  ctx.strokeStyle = "rgba(0,0,0,0.18)";
  ctx.lineWidth = 1.6;
  ctx.stroke();
  ellipse(ctx, 12, 0.38 * o, 10, 4, 0.7 + 0.45 * Math.sin(1.7 * phase), p.fin);
  const ex = spec.shape === "torpedo" ? 40 : spec.shape === "disc" ? 26 : 32;
  eye(ctx, ex, -Math.min(0.25 * o, 9), spec.shape === "torpedo" ? 5.5 : 7.5, sleep);
}
