// The landscape of a zone, drawn once into small canvases: the sky, far
// hills, middle props and the ground, the last three as 256-pixel strips
// that the frame tiles across the width.
import { ZONE_COLOURS, mix, type ZoneColours } from "./palette";

export const STRIP = 256;
export const GROUND_ROWS = 14;

export interface ZoneLayers {
  sky: HTMLCanvasElement;
  far: HTMLCanvasElement;
  mid: HTMLCanvasElement;
  ground: HTMLCanvasElement;
}

/** The landscape's own generator, so a zone always looks the same. */
function lcg(zone: number): () => number {
  let state = 1000 + 77 * zone || 1;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 4294967296;
  };
}

function canvas(w: number, h: number): [HTMLCanvasElement, CanvasRenderingContext2D] {
  const c = document.createElement("canvas");
  c.width = Math.max(1, w);
  c.height = Math.max(1, h);
  const ctx = c.getContext("2d");
  if (!ctx) throw new Error("canvas 2d saknas");
  ctx.imageSmoothingEnabled = false;
  return [c, ctx];
}

function disc(ctx: CanvasRenderingContext2D, cx: number, cy: number, r: number, colour: string) {
  ctx.fillStyle = colour;
  const x0 = Math.round(cx);
  const y0 = Math.round(cy);
  for (let dy = -r; dy <= r; dy++) {
    const half = Math.floor(Math.sqrt(r * r - dy * dy));
    ctx.fillRect(x0 - half, y0 + dy, 2 * half + 1, 1);
  }
}

function px(ctx: CanvasRenderingContext2D, x: number, y: number, colour: string, w = 1, h = 1) {
  ctx.fillStyle = colour;
  ctx.fillRect(Math.round(x), Math.round(y), w, h);
}

function drawSky(
  zone: number,
  z: ZoneColours,
  vw: number,
  vh: number,
  groundY: number,
  r: () => number,
) {
  const [c, ctx] = canvas(vw, vh);
  const colour = (e: number) => mix(z.skyTop, z.skyBottom, e / 7);
  for (let e = 0; e < 8; e++) {
    const top = Math.floor((e * groundY) / 8);
    const bottom = Math.floor(((e + 1) * groundY) / 8);
    ctx.fillStyle = colour(e);
    ctx.fillRect(0, top, vw, bottom - top);
    if (e < 7 && bottom > top) {
      ctx.fillStyle = colour(e + 1);
      for (let x = e % 2; x < vw; x += 2) ctx.fillRect(x, bottom - 1, 1, 1);
    }
  }
  ctx.fillStyle = z.skyBottom;
  ctx.fillRect(0, groundY, vw, vh - groundY);
  if (zone === 4 || zone === 3) {
    for (let n = 0; n < vw / 3; n++) {
      const x = Math.floor(r() * vw);
      const y = Math.floor(r() * 0.6 * groundY);
      const pick = r();
      if (zone === 4) px(ctx, x, y, pick < 0.2 ? "#f7d55a" : "#e2f4ff");
      else if (pick >= 0.7) px(ctx, x, y, "#ff6b3d");
    }
  }
  if (zone <= 2) disc(ctx, 0.78 * vw, 0.2 * vh, 4, zone === 1 ? "#fff3c4" : "#fffbe6");
  if (zone === 4) {
    disc(ctx, 0.8 * vw, 0.18 * vh, 4, "#f6f1e7");
    disc(ctx, 0.8 * vw + 2, 0.18 * vh - 1, 3, mix(z.skyTop, z.skyBottom, 0.15));
  }
  return c;
}

function drawFar(zone: number, z: ZoneColours, vh: number, groundY: number) {
  const [c, ctx] = canvas(STRIP, vh);
  const h = zone === 2 ? 16 : zone === 1 ? 7 : 10;
  const hi = zone === 2 ? 3 : 1;
  for (let x = 0; x < STRIP; x++) {
    const a = (2 * Math.PI * x) / STRIP;
    const wave =
      0.55 * Math.sin(2 * a + zone) +
      0.3 * Math.sin(5 * a + 1.3) +
      0.15 * Math.sin(11 * a + 2 * zone);
    const top = Math.round(groundY - 6 - 0.6 * h - h * wave);
    px(ctx, x, top, z.far, 1, vh - top);
    px(ctx, x, top, z.farHi, 1, hi);
    if (zone === 3)
      px(ctx, x, 0, z.far, 1, Math.round(6 + 3 * Math.sin(7 * a) + 2 * Math.sin(17 * a)));
  }
  return c;
}

type Prop = (
  ctx: CanvasRenderingContext2D,
  x: number,
  base: number,
  z: ZoneColours,
  r: () => number,
) => void;

const tree: Prop = (ctx, x, base, z, r) => {
  const trunk = 8 + Math.floor(r() * 8);
  const crown = 3 + Math.floor(r() * 2);
  px(ctx, x, base - trunk, "#5a3a26", 2, trunk);
  const cy = base - trunk - crown + 2;
  disc(ctx, x + 1, cy, crown, z.mid);
  ctx.fillStyle = z.midHi;
  for (let dx = -crown + 2; dx <= crown - 2; dx++) ctx.fillRect(x + 1 + dx, cy - crown, 1, 1);
  px(ctx, x - 1, cy - crown + 1, z.midHi, 2, 1);
};

const spire: Prop = (ctx, x, base, z, r) => {
  const h = 6 + Math.floor(r() * 10);
  for (let y = 0; y < h; y++) {
    const w = Math.max(1, Math.round(3 * (1 - y / h)) + 1);
    px(ctx, x - Math.floor(w / 2), base - 1 - y, z.mid, w, 1);
  }
  px(ctx, x, base - h + 1, z.midHi, 1, Math.max(1, Math.floor(h * 0.6)));
  if (r() < 0.5) px(ctx, x - 3, base - 1, "#b8925a", 7, 1);
};

const pine: Prop = (ctx, x, base, z, r) => {
  const h = 10 + Math.floor(r() * 9);
  px(ctx, x, base - 3, "#4a3a30", 1, 3);
  const tier = Math.floor((h - 3) / 3);
  for (let t = 0; t < 3; t++) {
    const bottom = base - 3 - t * tier;
    const width = 7 - 2 * t;
    for (let y = 0; y < tier + 1; y++) {
      const w = Math.max(1, Math.round((width * (y + 1)) / (tier + 1)));
      px(ctx, x - Math.floor(w / 2), bottom - tier + y, z.mid, w, 1);
    }
    px(ctx, x, bottom - tier, z.midHi);
    px(ctx, x - 1, bottom - tier + 1, z.midHi, 3, 1);
  }
};

const spike: Prop = (ctx, x, base, z, r) => {
  const h = 6 + Math.floor(r() * 12);
  for (let y = 0; y < h; y++) {
    const w = Math.max(1, Math.round(5 * (1 - y / h)));
    px(ctx, x - Math.floor(w / 2), base - 1 - y, z.mid, w, 1);
  }
  if (r() < 0.5) {
    for (let y = 1; y < h - 2; y += 1) px(ctx, x + ((y >> 1) % 2), base - 1 - y, z.midHi);
    px(ctx, x - 1, base - 2, "#f7d55a");
  }
};

const reeds: Prop = (ctx, x, base, z, r) => {
  for (const dx of [0, 2]) {
    const h = 5 + Math.floor(r() * 9);
    px(ctx, x + dx, base - h, z.mid, 1, h);
    if (r() < 0.4) {
      px(ctx, x + dx, base - h, z.midHi);
      ctx.fillStyle = "rgba(247,213,90,0.35)";
      ctx.fillRect(x + dx - 1, base - h - 3, 3, 3);
    }
  }
};

const PROPS: readonly Prop[] = [tree, spire, pine, spike, reeds];

function drawMid(zone: number, z: ZoneColours, vh: number, groundY: number, r: () => number) {
  const [c, ctx] = canvas(STRIP, vh);
  const count = zone === 4 ? 14 : 9;
  const prop = PROPS[zone] ?? tree;
  for (let n = 0; n < count; n++) {
    const x = Math.floor(((n + 0.6 * r()) * STRIP) / count);
    // Each prop is drawn with the same draws at all three places.
    const draws: number[] = [];
    const replay = () => {
      let i = 0;
      return () => {
        if (i === draws.length) draws.push(r());
        return draws[i++]!;
      };
    };
    for (const at of [x, x - STRIP, x + STRIP]) prop(ctx, at, groundY + 1, z, replay());
  }
  return c;
}

function drawGround(zone: number, z: ZoneColours, r: () => number) {
  const [c, ctx] = canvas(STRIP, GROUND_ROWS);
  px(ctx, 0, 0, z.ground, STRIP, GROUND_ROWS);
  px(ctx, 0, 0, z.groundTop, STRIP, 2);
  for (let n = 0; n < 90; n++) {
    const x = Math.floor(r() * STRIP);
    const y = 3 + Math.floor(r() * 9);
    px(ctx, x, y, z.groundDot, r() < 0.3 ? 2 : 1, 1);
  }
  if (zone === 0) {
    for (let x = Math.floor(r() * 3); x < STRIP; x += 3 + Math.floor(r() * 4))
      px(ctx, x, 0, "#b5e07a");
  }
  return c;
}

export function buildZoneLayers(zone: number, vw: number, vh: number, groundY: number): ZoneLayers {
  const z = ZONE_COLOURS[zone] ?? ZONE_COLOURS[0]!;
  const r = lcg(zone);
  const sky = drawSky(zone, z, vw, vh, groundY, r);
  const far = drawFar(zone, z, vh, groundY);
  const mid = drawMid(zone, z, vh, groundY, r);
  const ground = drawGround(zone, z, r);
  return { sky, far, mid, ground };
}
