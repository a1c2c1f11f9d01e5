// Draws one aquarium on an opaque canvas: cached background and glass, the living
// scene on top each frame, and small shop pictures of species and items. The frame is
// drawn in a picture of its own, and only the box of it that may have changed reaches
// the canvas.
import { DECOR, itemOf, speciesOf, type Species } from "./catalogue";
import { clamp, fishSize, floorLine } from "./derived";
import { backgroundLook } from "./backgrounds";
import { DECOR_DRAWERS } from "./drawDecor";
import { drawFishBack, drawFishModel, drawSideFin, halfHeight } from "./drawFish";
import { FrameBoxes } from "./frameBoxes";
import { FishSprites } from "./fishSprites";
import { PlantLayers } from "./plantLayers";
import { PLANT_DRAWERS } from "./drawPlants";
import { hashNoise } from "./hashNoise";
import {
  context,
  drawAlgae,
  drawBackground,
  drawFront,
  glowSprite,
  offscreen,
  pearlSprite,
  raySprite,
  SlantedRay,
  waterGradient,
} from "./layers";
import { paletteOf, paletteStage } from "./palettes";
import { motionOf, type AquariumGame } from "./world";

export interface DrawOptions {
  reducedMotion: boolean;
  day: number;
  selectedId: number;
  wiping: boolean;
  wipeX: number;
  wipeY: number;
}

/** A frame by day, at full motion, with no fish selected and no wiping. */
export const PLAIN_DAY: Readonly<DrawOptions> = {
  reducedMotion: false,
  day: 1,
  selectedId: 0,
  wiping: false,
  wipeX: 0,
  wipeY: 0,
};

interface Bubble {
  active: boolean;
  x: number;
  y: number;
  r: number;
  vy: number;
  wob: number;
}

const BUBBLE_POOL = 48;
const SURFACE = 34;
/** Seconds the lit water picture is shown before it is made anew. */
const RAY_AGE = 0.2;
type Ctx = CanvasRenderingContext2D;

export class AquariumRenderer {
  readonly canvas: HTMLCanvasElement;
  private readonly shownCtx: Ctx;
  /** The frame as drawn; the canvas gets the parts of it that may have changed. */
  readonly scene = offscreen(1, 1);
  readonly ctx: Ctx;
  private readonly boxes = new FrameBoxes();
  private lastAlgae = NaN;
  private lastSpecks = -1;
  readonly bg = offscreen(1, 1);
  readonly front = offscreen(1, 1);
  readonly algae = offscreen(1, 1);
  /**
   * The background with the light rays on it. The rays drift a unit a second and pulse over
   * eighteen seconds, so the picture is made anew five times a second (and whenever the
   * scene, the day or the motion setting changes) instead of in every frame.
   */
  readonly lit = offscreen(1, 1);
  private litAt = NaN;
  private litKey = "";
  private litDay = NaN;
  private litReduced = false;
  readonly rayWarm = raySprite("255,246,214");
  readonly rayCool = raySprite("190,210,255");
  /** The rays of both widths, slanted and sized for the canvas (made at resize). */
  readonly raysWarm = [new SlantedRay(), new SlantedRay()] as const;
  readonly raysCool = [new SlantedRay(), new SlantedRay()] as const;
  readonly glow = glowSprite();
  readonly pearl = pearlSprite();
  readonly sprites = new FishSprites();
  readonly plants = new PlantLayers();
  sceneKey = "";
  k = 1;
  worldW = 900;
  worldH = 600;
  readonly bubbles: Bubble[] = Array.from({ length: BUBBLE_POOL }, () => ({
    active: false,
    x: 0,
    y: 0,
    r: 0,
    vy: 0,
    wob: 0,
  }));
  lastTime = -1;
  readonly emit = { stone: 0, chest: 0, castle: 0 };
  readonly surfaceStyle = "rgba(255,255,255,0.32)";

  constructor(canvas: HTMLCanvasElement) {
    this.canvas = canvas;
    const shownCtx = canvas.getContext("2d", { alpha: false });
    const ctx = this.scene.getContext("2d", { alpha: false });
    if (!ctx || !shownCtx) throw new Error("no 2d context");
    this.shownCtx = shownCtx;
    this.ctx = ctx;
  }

  /** Sizes the canvas for a layout size; returns the world size for the model. */
  resize(layoutW: number, layoutH: number, dpr: number): { w: number; h: number } {
    const pw = Math.max(1, Math.round(layoutW * dpr));
    const ph = Math.max(1, Math.round(layoutH * dpr));
    for (const canvas of [this.canvas, this.scene, this.bg, this.lit, this.front, this.algae]) {
      canvas.width = pw;
      canvas.height = ph;
    }
    this.worldH = clamp(layoutH * 1.3, 340, 600);
    this.k = ph / this.worldH;
    this.worldW = pw / this.k;
    this.sceneKey = "";
    this.litKey = "";
    this.sprites.clear();
    this.boxes.resize(pw, ph, this.k);
    this.plants.resize(pw, ph, this.k, this.worldW, floorLine(this.worldH));
    const rayLength = floorLine(this.worldH) + 30;
    for (const [i, ray] of this.raysWarm.entries())
      ray.draw(this.rayWarm, 80 + 40 * i, rayLength, this.k);
    for (const [i, ray] of this.raysCool.entries())
      ray.draw(this.rayCool, 80 + 40 * i, rayLength, this.k);
    drawFront(context(this.front), pw, ph, this.k);
    drawAlgae(context(this.algae), pw, ph);
    return { w: this.worldW, h: this.worldH };
  }

  spawnBubble(x: number, y: number, r: number): void {
    const bubble = this.bubbles.find((b) => !b.active);
    if (!bubble) return;
    Object.assign(bubble, { active: true, x, y, r, vy: 28 + 6 * r, wob: Math.random() * 6.28 });
  }

  draw(game: AquariumGame, alpha: number, T: number, options: DrawOptions): void {
    const { ctx, canvas, k } = this;
    const state = game.state;
    const width = this.worldW;
    const floor = floorLine(this.worldH);
    const key = `${state.background}|${state.items.length}|${width.toFixed(1)}`;
    if (key !== this.sceneKey) {
      const bg = context(this.bg);
      bg.setTransform(k, 0, 0, k, 0, 0);
      drawBackground(bg, state.background, state.items, width, this.worldH);
      this.sceneKey = key;
    }
    const step = this.lastTime < 0 ? 0 : clamp(T - this.lastTime, 0, 0.1);
    this.lastTime = T;
    const rm = options.reducedMotion;
    const day = options.day;
    const night = 1 - day;

    if (
      !(T - this.litAt < RAY_AGE && T >= this.litAt) ||
      this.litKey !== key ||
      this.litDay !== day ||
      this.litReduced !== rm
    ) {
      this.lightWater(T, day, rm);
      this.boxes.changeAll();
      this.litAt = T;
      this.litKey = key;
      this.litDay = day;
      this.litReduced = rm;
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = "source-over";
    ctx.drawImage(this.lit, 0, 0);
    ctx.setTransform(k, 0, 0, k, 0, 0);
    this.drawSurface(T, width);

    this.plants.draw(ctx, state.items, T, rm ? 0.5 : 1, this.boxes);
    ctx.setTransform(k, 0, 0, k, 0, 0);

    ctx.fillStyle = "rgba(95,62,32,0.75)";
    const specks = Math.min(60, Math.round(10 * state.waste));
    if (specks !== this.lastSpecks) this.boxes.add(-2, floor, width + 2, floor + 14);
    this.lastSpecks = specks;
    for (let n = 0; n < specks; n++) {
      ctx.fillRect(hashNoise(n) * width - 1.6, floor + 2 + 10 * hashNoise(n + 500) - 1.1, 3.2, 2.2);
    }

    ctx.fillStyle = "#eea860";
    for (const flake of game.world.flakes) {
      if (!flake.active) continue;
      const x = flake.px + (flake.x - flake.px) * alpha;
      const y = flake.py + (flake.y - flake.py) * alpha;
      const h = 2.6 + 0.8 * Math.sin(flake.rot);
      ctx.fillRect(x - 2.4, y - h / 2, 4.8, h);
      this.boxes.add(x - 2.4, y - h / 2, x + 2.4, y + h / 2);
    }

    this.drawFishes(game, alpha, options.selectedId);
    this.drawPearls(game, alpha, T, rm);
    this.drawBubbles(game, step, rm, floor, width);

    ctx.setTransform(1, 0, 0, 1, 0, 0);
    if (state.algae !== this.lastAlgae && (state.algae > 0.01 || this.lastAlgae > 0.01))
      this.boxes.changeAll();
    this.lastAlgae = state.algae;
    if (state.algae > 0.01) {
      ctx.globalAlpha = Math.min(0.95, 0.95 * state.algae);
      ctx.drawImage(this.algae, 0, 0);
      ctx.globalAlpha = 1;
    }
    if (night > 0.01) {
      ctx.globalAlpha = 0.52 * night;
      ctx.fillStyle = "#060a26";
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      ctx.globalAlpha = 1;
    }
    ctx.drawImage(this.front, 0, 0);

    ctx.setTransform(k, 0, 0, k, 0, 0);
    ctx.globalCompositeOperation = "lighter";
    ctx.fillStyle = day > 0.05 ? "#fff2c8" : "#9fb6ff";
    ctx.globalAlpha = day > 0.05 ? 0.1 + 0.22 * day : 0.04;
    ctx.fillRect(0.06 * width, 10, 0.88 * width, 3);
    if (night > 0.05) this.drawGlow(game, alpha, T, rm, night);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = "source-over";

    if (options.wiping) {
      this.boxes.around(options.wipeX, options.wipeY, 28);
      ctx.beginPath();
      ctx.arc(options.wipeX, options.wipeY, 26, 0, Math.PI * 2);
      ctx.fillStyle = "rgba(255,255,255,0.16)";
      ctx.fill();
      ctx.strokeStyle = "rgba(255,255,255,0.6)";
      ctx.lineWidth = 2;
      ctx.stroke();
    }
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    const r = this.boxes.finish();
    if (r) this.shownCtx.drawImage(this.scene, r.x, r.y, r.w, r.h, r.x, r.y, r.w, r.h);
  }

  /** The background with the light rays added, into the lit water picture. */
  private lightWater(T: number, day: number, rm: boolean): void {
    const ctx = context(this.lit);
    const k = this.k;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = "source-over";
    ctx.drawImage(this.bg, 0, 0);
    const warm = day > 0.3;
    const rays = warm ? this.raysWarm : this.raysCool;
    const base = warm ? 0.07 + 0.08 * day : 0.05;
    ctx.globalCompositeOperation = "lighter";
    for (let i = 0; i < 5; i++) {
      const x = this.worldW * (0.1 + 0.2 * i) + 20 * Math.sin(0.05 * T + i);
      ctx.globalAlpha = base * (rm ? 0.8 : 0.6 + 0.4 * Math.sin(0.35 * T + 1.7 * i));
      // Whole pixels: a copy then needs no resampling, and a ray drifts a unit a second.
      const ray = rays[i % 2]!;
      ctx.drawImage(ray.canvas, Math.round(x * k - ray.x), Math.round(10 * k));
    }
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = "source-over";
  }

  private drawSurface(T: number, width: number): void {
    const ctx = this.ctx;
    // The waves move; the band above them stays.
    this.boxes.add(0, SURFACE - 6, width + 24, SURFACE + 6);
    ctx.fillStyle = "rgba(210,240,255,0.10)";
    ctx.fillRect(0, 0, width, SURFACE);
    ctx.beginPath();
    for (let x = 0; x <= width + 24; x += 24) {
      const y = SURFACE + 2 * Math.sin(0.03 * x + 1.2 * T) + 1.5 * Math.sin(0.011 * x - 0.7 * T);
      if (x === 0) ctx.moveTo(x, y);
      else ctx.lineTo(x, y);
    }
    ctx.strokeStyle = this.surfaceStyle;
    ctx.lineWidth = 2;
    ctx.stroke();
  }

  private drawFishes(game: AquariumGame, alpha: number, selectedId: number): void {
    const ctx = this.ctx;
    const k = this.k;
    for (const fish of game.state.fish) {
      const spec = speciesOf(fish.species);
      const stage = paletteStage(fish.mood);
      const palette = paletteOf(fish.species, stage);
      if (!spec || !palette) continue;
      const motion = motionOf(game, fish);
      const x = motion.px + (fish.x - motion.px) * alpha;
      const y = motion.py + (fish.y - motion.py) * alpha;
      const u = motion.pdir + (motion.dir - motion.pdir) * alpha;
      const d = (u < 0 ? -1 : 1) * Math.max(0.18, Math.abs(u));
      const tilt =
        clamp(0.6 * Math.atan2(fish.vy, Math.abs(fish.vx) + 8), -0.45, 0.45) *
        (1 - 0.8 * motion.sleep);
      const size = fishSize(fish);
      const scale = size / 100;
      // No fish, its turned tail and fins, the ring of the selected one or its glow at
      // night, reaches further.
      this.boxes.around(x, y, Math.max(1.35 * size, 0.75 * size + 7) + 1);
      ctx.setTransform(k, 0, 0, k, x * k, y * k);
      ctx.rotate(d < 0 ? -tilt : tilt);
      ctx.scale(d * scale, scale);
      const sleep = motion.sleep > 0.5 ? motion.sleep : 0;
      if (fish.growth < 1 || spec.shape === "eel") {
        // A growing fish changes its size all the time, and an eel bends along its length.
        drawFishModel(ctx, spec, palette, motion.phase, sleep);
      } else {
        drawFishBack(ctx, spec, palette, motion.phase, sleep);
        const sprite = this.sprites.get(spec, palette, stage, sleep > 0.6, k * scale);
        ctx.drawImage(sprite.canvas, sprite.x, sprite.y, sprite.w, sprite.h);
        drawSideFin(ctx, spec, palette, motion.phase);
      }
      if (fish.id === selectedId) {
        ctx.setTransform(k, 0, 0, k, 0, 0);
        ctx.beginPath();
        ctx.arc(x, y, 0.75 * size + 6, 0, Math.PI * 2);
        ctx.strokeStyle = "rgba(255,255,255,0.7)";
        ctx.lineWidth = 1.5;
        ctx.stroke();
      }
    }
    ctx.setTransform(k, 0, 0, k, 0, 0);
  }

  private drawPearls(game: AquariumGame, alpha: number, T: number, rm: boolean): void {
    const ctx = this.ctx;
    for (const pearl of game.world.glitters) {
      if (!pearl.active) continue;
      const x = pearl.px + (pearl.x - pearl.px) * alpha;
      const y = pearl.py + (pearl.y - pearl.py) * alpha;
      const a = clamp(Math.min(1, 2 * pearl.age, (45 - pearl.age) / 6), 0, 1);
      this.boxes.around(x, y, 15);
      ctx.globalAlpha = a;
      ctx.drawImage(this.pearl, x - 14, y - 14, 28, 28);
      if (!rm) {
        const w = 0.5 + 0.5 * Math.sin(4 * T + x);
        const arm = 7 + 5 * w;
        ctx.globalAlpha = a * w * 0.9;
        ctx.strokeStyle = "#ffffff";
        ctx.lineWidth = 1.4;
        ctx.beginPath();
        ctx.moveTo(x - arm, y - 1);
        ctx.lineTo(x + arm, y - 1);
        ctx.moveTo(x, y - 1 - arm);
        ctx.lineTo(x, y - 1 + arm);
        ctx.stroke();
      }
    }
    ctx.globalAlpha = 1;
  }

  private drawBubbles(
    game: AquariumGame,
    step: number,
    rm: boolean,
    floor: number,
    width: number,
  ): void {
    const ctx = this.ctx;
    const items = game.state.items;
    this.emit.stone += step;
    if (this.emit.stone >= (rm ? 0.9 : 0.45)) {
      this.emit.stone = 0;
      const q = Math.random();
      this.spawnBubble(width - 26 + 8 * q, floor + 2, 1.5 + 2.5 * q);
    }
    const chest = DECOR.find((d) => d.id === "chest");
    if (chest && items.includes(chest.id)) {
      this.emit.chest += step;
      if (this.emit.chest >= 7) {
        this.emit.chest = 0;
        for (let i = 0; i < 5; i++) {
          const q = Math.random();
          this.spawnBubble(chest.slot * width + (q - 0.5) * 20, floor - 40 - 6 * i, 2 + 3 * q);
        }
      }
    }
    const castle = DECOR.find((d) => d.id === "castle");
    if (castle && items.includes(castle.id)) {
      this.emit.castle += step;
      if (this.emit.castle >= 10) {
        this.emit.castle = 0;
        for (let i = 0; i < 4; i++) {
          const q = Math.random();
          this.spawnBubble(castle.slot * width + (q - 0.5) * 20, floor - 140 - 5 * i, 2 + 2 * q);
        }
      }
    }
    ctx.strokeStyle = "rgba(230,248,255,0.55)";
    ctx.fillStyle = "rgba(255,255,255,0.55)";
    ctx.lineWidth = 1.1;
    for (const b of this.bubbles) {
      if (!b.active) continue;
      b.y -= b.vy * step;
      b.wob += 3 * step;
      b.x += 8 * Math.sin(b.wob) * step;
      if (b.y < SURFACE) {
        b.active = false;
        continue;
      }
      this.boxes.around(b.x, b.y, b.r + 1.5);
      ctx.beginPath();
      ctx.arc(b.x, b.y, b.r, 0, Math.PI * 2);
      ctx.stroke();
      const s = 0.35 * b.r;
      ctx.fillRect(b.x - 0.45 * b.r, b.y - 0.45 * b.r, s, s);
    }
  }

  private drawGlow(game: AquariumGame, alpha: number, T: number, rm: boolean, night: number): void {
    const ctx = this.ctx;
    for (const fish of game.state.fish) {
      if (!speciesOf(fish.species)?.glow) continue;
      const motion = motionOf(game, fish);
      const x = motion.px + (fish.x - motion.px) * alpha;
      const y = motion.py + (fish.y - motion.py) * alpha;
      const r = 0.9 * fishSize(fish);
      ctx.globalAlpha = 0.5 * night * (rm ? 1 : 0.85 + 0.15 * Math.sin(0.8 * T + fish.id));
      ctx.drawImage(this.glow, x - r, y - r, 2 * r, 2 * r);
    }
  }

  /** Draws the shop picture of a species or item into a small canvas. */
  thumbnail(canvas: HTMLCanvasElement, id: string): void {
    thumbnailInto(canvas, id);
  }
}

/** Sizes a small canvas to its layout size (64 x 48 when it has none) and draws the preview. */
export function thumbnailInto(canvas: HTMLCanvasElement, id: string): void {
  const dpr = window.devicePixelRatio || 1;
  const cssW = canvas.clientWidth || 64;
  const cssH = canvas.clientHeight || 48;
  canvas.width = Math.max(1, Math.round(cssW * dpr));
  canvas.height = Math.max(1, Math.round(cssH * dpr));
  const ctx = context(canvas);
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
  drawThumbnail(ctx, id, cssW, cssH);
}

function speciesThumbnail(ctx: Ctx, spec: Species, w: number, h: number): void {
  const palette = paletteOf(spec.id, 0);
  if (!palette) return;
  const o = halfHeight(spec.shape);
  const length = spec.shape === "eel" ? 120 : spec.longFins || spec.tail === "veil" ? 125 : 105;
  const scale = Math.min(
    (0.85 * w) / length,
    (0.8 * h) / (2 * o * (spec.shape === "disc" ? 2.1 : 1.6)),
  );
  const shift = spec.tail === "veil" ? 8 : 4;
  ctx.translate(w / 2 + shift * scale, h / 2);
  ctx.scale(scale, scale);
  drawFishModel(ctx, spec, palette, 0.6, 0);
}

export function drawThumbnail(ctx: Ctx, id: string, w: number, h: number): void {
  const spec = speciesOf(id);
  if (spec) {
    speciesThumbnail(ctx, spec, w, h);
    return;
  }
  const item = itemOf(id);
  if (!item) return;
  if (item.kind === "plant") {
    const scale = h / 240;
    ctx.translate(w / 2, 236 * scale);
    ctx.scale(scale, scale);
    PLANT_DRAWERS[item.plant]?.(ctx, 0, 0, 0, 0);
  } else if (item.kind === "decor") {
    const scale = Math.min(h / 170, w / 210);
    ctx.translate(w / 2, h - 4);
    ctx.scale(scale, scale);
    DECOR_DRAWERS[item.decor]?.(ctx, 0, 0);
  } else if (item.kind === "background") {
    ctx.fillStyle = waterGradient(ctx, id, h, 0.6);
    ctx.fillRect(0, 0, w, h);
    ctx.fillStyle = backgroundLook(id).sand;
    ctx.fillRect(0, h * 0.8, w, h * 0.2);
  }
}
