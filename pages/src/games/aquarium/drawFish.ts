// The fish model: about 100 units long, facing right, nose at positive x, centred on 0,0.
import type { BodyShape, Species, TailShape } from "./catalogue";
import type { Palette } from "./palettes";
import { turned } from "./turnedPath";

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

/** Adds the tail, hinged at (hinge, 0) and turned by the swing, to the path; the caller fills. */
function tail(
  ctx: Ctx,
  kind: TailShape,
  a: number,
  phase: number,
  hinge: number,
  swing: number,
): void {
  const path = turned.begin(ctx, hinge, 0, swing);
  switch (kind) {
    case "fan":
      path.moveTo(0, -3);
      path.quadraticCurveTo(-12, -a * 0.5, -28, -a);
      path.quadraticCurveTo(-22, 0, -28, a);
      path.quadraticCurveTo(-12, a * 0.5, 0, 3);
      break;
    case "fork":
      path.moveTo(0, -3);
      path.quadraticCurveTo(-12, -a * 0.45, -30, -1.05 * a);
      path.quadraticCurveTo(-24, -a * 0.35, -16, 0);
      path.quadraticCurveTo(-24, a * 0.35, -30, 1.05 * a);
      path.quadraticCurveTo(-12, a * 0.45, 0, 3);
      break;
    case "veil": {
      const r1 = Math.sin(phase - 1.2) * 9;
      const r2 = Math.sin(phase - 2.2) * 12;
      path.moveTo(0, -4);
      path.bezierCurveTo(-18, -1.5 * a, -46, -1.5 * a + r1, -64, -0.7 * a + r2);
      path.quadraticCurveTo(-50 + r1 * 0.5, r2 * 0.3, -62, 0.7 * a + r2);
      path.bezierCurveTo(-46, 1.5 * a + r1, -18, 1.5 * a, 0, 4);
      break;
    }
    case "round":
      path.moveTo(0, -4);
      path.quadraticCurveTo(-8, -a * 0.9, -20, -a * 0.85);
      path.bezierCurveTo(-32, -a * 0.6, -32, a * 0.6, -20, a * 0.85);
      path.quadraticCurveTo(-8, a * 0.9, 0, 4);
      break;
    case "tiny":
      path.moveTo(0, -2);
      path.lineTo(-13, -9);
      path.quadraticCurveTo(-9, 0, -13, 9);
      path.lineTo(0, 2);
      break;
  }
  ctx.closePath();
}

/** Adds the fins to the path; the caller fills. */
function fins(ctx: Ctx, spec: Species, o: number, phase: number): void {
  const f = 4 * Math.sin(phase - 0.8);
  if (spec.shape === "disc") {
    for (const side of SIDES) {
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
}

function noseOf(shape: BodyShape): number {
  return shape === "torpedo" ? 56 : shape === "disc" ? 44 : 50;
}

function bodyPath(path: CanvasPath, shape: BodyShape, o: number): void {
  const nose = noseOf(shape);
  const root = shape === "disc" ? -36 : -40;
  const front = shape === "round" || shape === "puff" ? 0.95 : 0.75;
  const neck = shape === "disc" ? 0.3 : 0.2;
  path.moveTo(nose, 0);
  path.bezierCurveTo(nose, -front * o, nose * 0.45, -o, 0, -o);
  path.bezierCurveTo(root * 0.55, -o, root + 6, -o * 0.45, root, -o * neck);
  path.lineTo(root, o * neck);
  path.bezierCurveTo(root + 6, o * 0.45, root * 0.55, o, 0, o);
  path.bezierCurveTo(nose * 0.45, o, nose, front * o, nose, 0);
  path.closePath();
}

/** Dots of one colour as one path (they never overlap). */
function dots(path: CanvasPath, scale: number, o: number, r: number): void {
  for (const [x, y] of SPOTS) {
    path.moveTo(scale * x + r, scale * y * o);
    path.arc(scale * x, scale * y * o, r, 0, Math.PI * 2);
  }
}

/** Upright bars of one colour, centred on each x, as one path. */
function bars(path: CanvasPath, xs: readonly number[], width: number, o: number): void {
  for (const x of xs) path.rect(x - width / 2, -1.2 * o, width, 2.4 * o);
}

const BAR_XS = [-22, -2, 18] as const;
const SIDES = [-1, 1] as const;
const BAND_XS = [-24, 6, 32] as const;

function ellipsePath(x: number, y: number, rx: number, ry: number, rotation = 0): Path2D {
  const path = new Path2D();
  path.ellipse(x, y, rx, ry, rotation, 0, Math.PI * 2);
  return path;
}

function circlePath(x: number, y: number, r: number): Path2D {
  const path = new Path2D();
  path.arc(x, y, r, 0, Math.PI * 2);
  return path;
}

/** An eye: open, its white ball, pupil and glint; shut, a downward arc. */
interface EyePaths {
  ball: Path2D;
  pupil: Path2D;
  glint: Path2D;
  shut: Path2D;
}

function eyePaths(x: number, y: number, r: number): EyePaths {
  const shut = new Path2D();
  shut.arc(x, y - r * 0.3, r * 0.8, 0.15 * Math.PI, 0.85 * Math.PI);
  return {
    ball: circlePath(x, y, r),
    pupil: circlePath(x + 0.2 * r, y, 0.58 * r),
    glint: circlePath(x + 0.4 * r, y - 0.3 * r, 0.22 * r),
    shut,
  };
}

function drawEye(ctx: Ctx, eye: EyePaths, sleep: number): void {
  if (sleep > 0.6) {
    ctx.strokeStyle = "rgba(20,20,30,0.85)";
    ctx.lineWidth = 2;
    ctx.stroke(eye.shut);
    return;
  }
  ctx.fillStyle = "#f8fbff";
  ctx.fill(eye.ball);
  ctx.fillStyle = "#101421";
  ctx.fill(eye.pupil);
  ctx.fillStyle = "#ffffff";
  ctx.fill(eye.glint);
}

/**
 * The parts of a species' fish that never move in its own frame (body, what lies on it,
 * gill and eye), made once: each frame then fills ready paths instead of building them.
 */
interface StillParts {
  body: Path2D;
  belly: Path2D;
  /** The pattern in the accent colour, and for bands the dark bands beneath it. */
  accent?: Path2D;
  dark?: Path2D;
  /** The glowing line, stroked soft and wide, then sharp and narrow. */
  glowline?: Path2D;
  shade: Path2D;
  sheen: Path2D;
  gill: Path2D;
  eye: EyePaths;
}

function patternPaths(spec: Species, o: number): Pick<StillParts, "accent" | "dark" | "glowline"> {
  const accent = new Path2D();
  switch (spec.pattern) {
    case "stripes":
      accent.rect(-44, -0.22 * o, 100, 0.2 * o);
      accent.rect(-44, 0.2 * o, 100, 0.13 * o);
      return { accent };
    case "bars":
      bars(accent, BAR_XS, 6, o);
      return { accent };
    case "spots":
      dots(accent, 1, o, 3.6);
      return { accent };
    case "dots":
      dots(accent, 0.9, o, 1.9);
      return { accent };
    case "glowline": {
      const glowline = new Path2D();
      glowline.moveTo(-38, -0.05 * o);
      glowline.lineTo(40, -0.05 * o);
      return { glowline };
    }
    case "bands": {
      // Each accent core lies inside its own dark band and the bands are apart, so the
      // dark ones can go first together.
      const dark = new Path2D();
      bars(dark, BAND_XS, 14, o);
      bars(accent, BAND_XS, 10, o);
      return { accent, dark };
    }
    case "none":
      return {};
  }
}

function stillParts(spec: Species): StillParts {
  const o = halfHeight(spec.shape);
  const body = new Path2D();
  bodyPath(body, spec.shape, o);
  const gill = new Path2D();
  gill.arc(26, 0, 0.62 * o, -0.95, 0.95);
  const ex = spec.shape === "torpedo" ? 40 : spec.shape === "disc" ? 26 : 32;
  return {
    body,
    belly: ellipsePath(6, 0.8 * o, 52, 0.62 * o),
    ...patternPaths(spec, o),
    shade: ellipsePath(0, -1.15 * o, 62, 0.55 * o),
    sheen: ellipsePath(16, -0.45 * o, 22, 0.16 * o, -0.08),
    gill,
    eye: eyePaths(ex, -Math.min(0.25 * o, 9), spec.shape === "torpedo" ? 5.5 : 7.5),
  };
}

const stillPartsById = new Map<string, StillParts>();

function stillPartsOf(spec: Species): StillParts {
  let parts = stillPartsById.get(spec.id);
  if (!parts) {
    parts = stillParts(spec);
    stillPartsById.set(spec.id, parts);
  }
  return parts;
}

function drawPattern(ctx: Ctx, parts: StillParts, p: Palette, o: number): void {
  if (parts.dark) {
    ctx.fillStyle = p.dark;
    ctx.fill(parts.dark);
  }
  if (parts.accent) {
    ctx.fillStyle = p.accent;
    ctx.fill(parts.accent);
  }
  if (parts.glowline) {
    ctx.lineCap = "round";
    ctx.strokeStyle = p.accentSoft;
    ctx.lineWidth = 0.3 * o;
    ctx.stroke(parts.glowline);
    ctx.strokeStyle = p.accent;
    ctx.lineWidth = 0.11 * o;
    ctx.stroke(parts.glowline);
  }
}

let eelEye: EyePaths | undefined;

/** Adds the eel's discs from `from` down to `to` (tail to head) to the path. */
function eelDiscs(ctx: Ctx, from: number, to: number, phase: number, wave: number): void {
  for (let i = from; i >= to; i--) {
    const x = 50 - 10.5 * i;
    const y = Math.sin(phase - 0.65 * i) * wave * (i / 11);
    const r = 9.5 * (1 - (0.7 * i) / 11);
    ctx.moveTo(x + r, y);
    ctx.arc(x, y, r, 0, Math.PI * 2);
  }
}

/**
 * The eel: a chain of discs from the tail to the head, every second one but the head with
 * an accent dot. Discs of one colour are filled together; only the two at the head reach
 * over a dot (the one on the third disc), so they come after the dots.
 */
function eel(ctx: Ctx, p: Palette, phase: number, sleep: number): void {
  const wave = 7 * (1 - 0.6 * sleep);
  ctx.fillStyle = p.body;
  ctx.beginPath();
  eelDiscs(ctx, 11, 2, phase, wave);
  ctx.fill();
  ctx.fillStyle = p.accent;
  ctx.beginPath();
  for (let i = 10; i >= 2; i -= 2) {
    const x = 50 - 10.5 * i;
    const r = 9.5 * (1 - (0.7 * i) / 11);
    const y = Math.sin(phase - 0.65 * i) * wave * (i / 11) - r * 0.25;
    const dot = Math.max(1.2, r * 0.28);
    ctx.moveTo(x + dot, y);
    ctx.arc(x, y, dot, 0, Math.PI * 2);
  }
  ctx.fill();
  ctx.fillStyle = p.body;
  ctx.beginPath();
  eelDiscs(ctx, 1, 0, phase, wave);
  ctx.fill();
  ellipse(ctx, 46, 3, 7, 4, 0, p.belly);
  eelEye ??= eyePaths(50, -3, 4.2);
  drawEye(ctx, eelEye, sleep);
}

/** The moving parts behind the body: the tail and the fins. */
export function drawFishBack(
  ctx: Ctx,
  spec: Species,
  p: Palette,
  phase: number,
  sleep: number,
): void {
  const o = halfHeight(spec.shape);
  const swing = Math.sin(phase) * (0.32 - 0.2 * sleep);
  ctx.fillStyle = p.fin;
  ctx.beginPath();
  tail(ctx, spec.tail, Math.max(13, 0.8 * o), phase, spec.shape === "disc" ? -33 : -37, swing);
  // The fins of most fish end well before the tail's hinge, so one fill takes both; the
  // tall fins of a disc and long fins reach the tail, where the see-through fin colour
  // must lie twice.
  if (spec.shape === "disc" || spec.longFins) {
    ctx.fill();
    ctx.beginPath();
  }
  fins(ctx, spec, o, phase);
  ctx.fill();
}

/** The body with what lies on it and the gill: they never move in the fish's own frame. */
function drawBody(ctx: Ctx, spec: Species, parts: StillParts, p: Palette): void {
  const o = halfHeight(spec.shape);
  ctx.fillStyle = p.body;
  ctx.fill(parts.body);
  ctx.save();
  ctx.clip(parts.body);
  ctx.fillStyle = p.belly;
  ctx.fill(parts.belly);
  drawPattern(ctx, parts, p, o);
  ctx.fillStyle = "rgba(0,10,30,0.14)";
  ctx.fill(parts.shade);
  ctx.fillStyle = "rgba(255,255,255,0.16)";
  ctx.fill(parts.sheen);
  ctx.restore();
  ctx.strokeStyle = "rgba(0,0,0,0.18)";
  ctx.lineWidth = 1.6;
  ctx.stroke(parts.gill);
}

/**
 * The still parts of a fish (body, what lies on it, gill and eye, open or shut), for a
 * picture drawn once and reused. The side fin, drawn after them, never reaches the eye.
 */
export function drawFishStill(ctx: Ctx, spec: Species, p: Palette, sleep: number): void {
  const parts = stillPartsOf(spec);
  drawBody(ctx, spec, parts, p);
  drawEye(ctx, parts.eye, sleep);
}

/** The box, in model units, that the still parts of a species' fish lie in. */
export function stillBox(spec: Species): { x: number; y: number; w: number; h: number } {
  const o = halfHeight(spec.shape);
  // The gill's arc reaches past a disc's nose; the stroke and the edges need a margin.
  const right = Math.max(noseOf(spec.shape), 26 + 0.62 * o) + 2;
  return { x: -42, y: -o - 2, w: right + 42, h: 2 * o + 4 };
}

/** The side fin, turning with the swimming. */
export function drawSideFin(ctx: Ctx, spec: Species, p: Palette, phase: number): void {
  const o = halfHeight(spec.shape);
  ellipse(ctx, 12, 0.38 * o, 10, 4, 0.7 + 0.45 * Math.sin(1.7 * phase), p.fin);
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
  const parts = stillPartsOf(spec);
  drawFishBack(ctx, spec, p, phase, sleep);
  drawBody(ctx, spec, parts, p);
  drawSideFin(ctx, spec, p, phase);
  drawEye(ctx, parts.eye, sleep);
}
