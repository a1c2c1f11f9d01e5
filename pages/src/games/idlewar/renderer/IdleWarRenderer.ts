// Draws the idle war as pixel art: a low-resolution picture scaled up by a
// whole number. It is also the game's listener, turning events into
// effects and passing the ones worth reading about on as notices.
import { zoneOf } from "../content";
import type { IdleWarGame, IdleWarListener } from "../game";
import { ChangedCopy } from "../../changedCopy";
import { numberText, type Locale } from "../numberText";
import type { IdleWarItem } from "../save";
import { GLYPH_ADVANCE, GLYPH_CELL_H, GLYPH_CELL_W } from "./font";
import { canvasPixels, sceneLayout, type SceneLayout } from "./layout";
import { PARTICLE_COLOURS } from "./palette";
import { makeFont, makeSprites, type FontSheet, type Sprite, type SpriteSet } from "./sprites";
import { STRIP, buildZoneLayers, type ZoneLayers } from "./zoneLayers";

export type NoticeKind = "bossWin" | "death" | "bossFail" | "level" | "drop" | "zone";
export type Notify = (kind: NoticeKind, value?: number, item?: IdleWarItem) => void;

const PARTICLES = 128;
const TEXTS = 32;
const TEXT_LIFE = 0.9;
const SWING = 0.16;
const DEATH = 0.35;
const WHIRL = 0.35;
const FLASH = 0.25;

interface Particle {
  x: number;
  y: number;
  vx: number;
  vy: number;
  life: number;
  colour: number;
}

interface FloatText {
  x: number;
  y: number;
  life: number;
  colour: number;
  size: number;
  text: string;
}

export class IdleWarRenderer implements IdleWarListener {
  readonly canvas: HTMLCanvasElement;
  private readonly ctx: CanvasRenderingContext2D;
  readonly lo: HTMLCanvasElement;
  private readonly lctx: CanvasRenderingContext2D;
  layout: SceneLayout = sceneLayout(1, 1);
  private device = { width: 0, height: 0 };
  reducedMotion = false;
  locale: Locale = "sv";
  notify: Notify = () => {};
  private readonly sprites: SpriteSet;
  private readonly font: FontSheet;
  private layers: (ZoneLayers & { zone: number; key: string }) | null = null;
  worldX = 0;
  private time = 0;
  private swingT = 0;
  private flashMonT = 0;
  private hurtT = 0;
  private spawnT = 1;
  private shakeT = 0;
  private shakeMag = 0;
  private flashT = 0;
  private whirlT = 0;
  private deathT = 0;
  private dying: { sprite: Sprite; x: number; y: number } | null = null;
  private furyAcc = 0;
  private readonly texts: FloatText[] = Array.from({ length: TEXTS }, () => ({
    x: 0,
    y: 0,
    life: 0,
    colour: 0,
    size: 1,
    text: "",
  }));
  private nextText = 0;
  private readonly particles: Particle[] = Array.from({ length: PARTICLES }, () => ({
    x: 0,
    y: 0,
    vx: 0,
    vy: 0,
    life: 0,
    colour: 0,
  }));
  private nextParticle = 0;
  private game: IdleWarGame | null = null;
  /** The picture reaches the canvas where it changed. */
  private readonly shown = new ChangedCopy();
  /** Whether the canvas shows the white flash over the picture, to be drawn over whole. */
  private flashShown = false;

  constructor(canvas: HTMLCanvasElement) {
    const ctx = canvas.getContext("2d");
    const lo = document.createElement("canvas");
    // Read back every frame to find what changed.
    const lctx = lo.getContext("2d", { willReadFrequently: true });
    if (!ctx || !lctx) throw new Error("canvas 2d saknas");
    ctx.imageSmoothingEnabled = false;
    lctx.imageSmoothingEnabled = false;
    this.canvas = canvas;
    this.ctx = ctx;
    this.lo = lo;
    this.lctx = lctx;
    this.sprites = makeSprites();
    this.font = makeFont();
  }

  resize(width: number, height: number, dpr: number): void {
    const px = canvasPixels(width, height, dpr);
    if (px.width === this.device.width && px.height === this.device.height) return;
    this.device = px;
    this.canvas.width = px.width;
    this.canvas.height = px.height;
    this.layout = sceneLayout(px.width, px.height);
    this.lo.width = this.layout.vw;
    this.lo.height = this.layout.vh;
    // Resizing a canvas resets its state.
    this.ctx.imageSmoothingEnabled = false;
    this.lctx.imageSmoothingEnabled = false;
    this.layers = null;
    this.shown.reset();
  }

  // ---- effects --------------------------------------------------------------

  private burst(x: number, y: number, n: number, speed: number, colour: number) {
    for (let i = 0; i < n; i++) {
      const p = this.particles[this.nextParticle]!;
      this.nextParticle = (this.nextParticle + 1) % PARTICLES;
      const angle = Math.random() * 2 * Math.PI;
      const v = speed * (0.4 + 0.6 * Math.random());
      p.x = x;
      p.y = y;
      p.vx = Math.cos(angle) * v;
      p.vy = Math.sin(angle) * v - speed / 2;
      p.life = 0.35 + 0.35 * Math.random();
      p.colour = colour;
    }
  }

  private float(x: number, y: number, text: string, colour: number, size: number) {
    const t = this.texts[this.nextText]!;
    this.nextText = (this.nextText + 1) % TEXTS;
    Object.assign(t, { x, y, text, colour, size, life: TEXT_LIFE });
  }

  private shake(duration: number, magnitude: number) {
    this.shakeT = Math.max(this.shakeT, duration);
    this.shakeMag = Math.max(this.shakeMag, magnitude);
  }

  private monsterCentre() {
    const { monX, groundY } = this.layout;
    return { x: monX + 7, y: groundY - 6 };
  }

  private heroCentre() {
    const { heroX, groundY } = this.layout;
    return { x: heroX + 6, y: groundY - 7 };
  }

  heroHit(damage: number, critical: boolean, bySkill: boolean): void {
    this.swingT = SWING;
    this.flashMonT = 0.08;
    const m = this.monsterCentre();
    const x = m.x + Math.round((Math.random() * 2 - 1) * 3);
    const text = numberText(damage, this.locale) + (critical ? "!" : "");
    this.float(x, this.layout.groundY - 18, text, critical ? 1 : 0, critical ? 2 : 1);
    this.burst(m.x, m.y, critical ? 6 : 3, 30, critical ? 1 : 0);
    if (critical) this.shake(0.12, 1);
    if (bySkill) this.whirlT = WHIRL;
  }

  monsterHit(damage: number, shielded: boolean): void {
    this.hurtT = 0.1;
    const h = this.heroCentre();
    if (damage > 0) this.float(h.x, h.y - 12, `-${numberText(damage, this.locale)}`, 2, 1);
    if (shielded) this.burst(h.x, h.y, 4, 25, 3);
  }

  kill(boss: boolean, gold: number): void {
    const g = this.game;
    const m = this.monsterCentre();
    if (g) {
      const sprite = this.monsterSprite(g);
      const place = this.monsterPlace(sprite);
      this.dying = { sprite, x: place.x, y: place.y };
      this.deathT = DEATH;
    }
    this.burst(m.x, m.y, boss ? 30 : 10, boss ? 60 : 35, 4);
    this.burst(m.x, m.y, boss ? 12 : 3, 40, 1);
    this.float(m.x, this.layout.groundY - 26, `+${numberText(gold, this.locale)}`, 1, 1);
    if (boss) {
      if (!this.reducedMotion) {
        this.flashT = FLASH;
        this.shake(0.3, 2);
      }
      this.notify("bossWin");
    }
  }

  spawn(): void {
    this.spawnT = 0;
  }

  heroDeath(): void {
    const h = this.heroCentre();
    this.burst(h.x, h.y, 14, 40, 7);
    this.notify("death");
  }

  bossFail(): void {
    this.notify("bossFail");
  }

  levelUp(level: number): void {
    const h = this.heroCentre();
    this.burst(h.x, h.y, 16, 30, 1);
    this.float(h.x, h.y - 16, "+1", 4, 2);
    this.notify("level", level);
  }

  drop(item: IdleWarItem): void {
    const m = this.monsterCentre();
    this.burst(m.x, m.y, 8, 30, item.rarity === 2 ? 5 : item.rarity === 1 ? 3 : 4);
    this.notify("drop", item.rarity, item);
  }

  skill(index: number): void {
    const h = this.heroCentre();
    if (index === 1) this.burst(h.x, h.y, 12, 30, 3);
    else if (index === 2) this.burst(h.x, h.y, 12, 35, 2);
  }

  waveClear(wave: number): void {
    const next = zoneOf(wave + 1);
    if (next !== zoneOf(wave)) this.notify("zone", next);
  }

  // ---- drawing --------------------------------------------------------------

  private monsterSprite(g: IdleWarGame): Sprite {
    const zone = zoneOf(g.s.wave);
    const s = this.sprites;
    if (g.s.mKind === -1) return s.bosses[zone] ?? s.bosses[0]!;
    return s.monsters[zone]?.[g.s.mKind] ?? s.monsters[0]![0]!;
  }

  private monsterPlace(sprite: Sprite) {
    const { monX, groundY } = this.layout;
    const x = sprite.w <= 14 ? monX + Math.floor((14 - sprite.w) / 2) : monX - 1;
    let y = groundY - sprite.h + 1;
    if (sprite.hovers) y -= 5 + Math.round(1.5 * Math.sin(4 * this.time));
    if (Math.sin(3 * this.time) > 0.6) y += 1;
    return { x, y };
  }

  private tile(layer: HTMLCanvasElement, factor: number, y: number) {
    const offset = Math.floor(this.worldX * factor) % STRIP;
    for (let x = -offset; x < this.layout.vw; x += STRIP) this.lctx.drawImage(layer, x, y);
  }

  private bar(x: number, y: number, width: number, share: number, back: string, fill: string) {
    const c = this.lctx;
    c.fillStyle = "#1b1726";
    c.fillRect(x - 1, y - 1, width + 2, 3);
    c.fillStyle = back;
    c.fillRect(x, y, width, 1);
    const lit = Math.ceil(width * Math.min(1, Math.max(0, share)));
    if (lit > 0) {
      c.fillStyle = fill;
      c.fillRect(x, y, lit, 1);
    }
  }

  private text(x: number, y: number, text: string, colour: number, size: number, alpha: number) {
    const c = this.lctx;
    const advance = GLYPH_ADVANCE * size;
    let left = Math.round(x - (text.length * advance) / 2);
    c.globalAlpha = alpha;
    for (let i = 0; i < text.length; i++) {
      const code = text.charCodeAt(i);
      const col = code < 128 ? (this.font.index[code] ?? -1) : -1;
      if (col < 0) continue;
      c.drawImage(
        this.font.sheet,
        col * GLYPH_CELL_W,
        colour * GLYPH_CELL_H,
        GLYPH_CELL_W,
        GLYPH_CELL_H,
        left,
        Math.round(y),
        GLYPH_CELL_W * size,
        GLYPH_CELL_H * size,
      );
      left += advance;
    }
    c.globalAlpha = 1;
  }

  private drawHero(g: IdleWarGame, dt: number) {
    const c = this.lctx;
    const { heroX, groundY } = this.layout;
    const s = g.s;
    const top = groundY - 13;
    const frames = this.sprites.hero;
    if (s.phase === 2) {
      const f = frames[0]!;
      c.save();
      c.globalAlpha = 0.7;
      // A quarter turn anticlockwise about the feet leaves the head to the
      // left; lifted by half the width, the body lies on the ground.
      c.translate(heroX + 6 + 7, groundY + 1 - f.w / 2);
      c.rotate(-Math.PI / 2);
      c.drawImage(f.plain, -f.w / 2, -f.h);
      c.restore();
      return;
    }
    const walking = s.phase === 0;
    const frame = walking ? Math.floor(this.time * 7) % 2 : 0;
    const f = frames[frame]!;
    const lift = walking && frame === 1 ? -1 : 0;
    const lean = this.swingT > 0 ? 2 : 0;
    const x = heroX + lean;
    c.drawImage(this.hurtT > 0 ? f.flash : f.plain, x, top + lift);
    if (this.swingT > 0) {
      c.drawImage(this.sprites.swordSwung.plain, x + 9, top + 7 + lift);
      const progress = 1 - this.swingT / SWING;
      const lead = -1.2 + 2.2 * progress;
      c.fillStyle = "rgba(255,255,255,0.8)";
      for (let i = 0; i < 5; i++) {
        const a = lead - i * 0.25;
        c.fillRect(
          Math.round(x + 9 + 7 * Math.cos(a)),
          Math.round(top + 8 + 7 * Math.sin(a)),
          1,
          1,
        );
      }
    } else {
      c.drawImage(this.sprites.swordRest.plain, x + 8, top + 2 + lift);
    }
    const cx = heroX + 6;
    const cy = groundY - 6;
    if (s.shield > 0) {
      c.fillStyle = "rgba(146,216,234,0.75)";
      for (let i = 0; i < 28; i++) {
        const a = (i / 28) * 2 * Math.PI + 0.8 * this.time;
        c.fillRect(Math.round(cx + 10 * Math.cos(a)), Math.round(cy + 10 * Math.sin(a)), 1, 1);
      }
    }
    if ((s.skillActive[2] ?? 0) > 0) {
      this.furyAcc += dt;
      while (this.furyAcc >= 0.08) {
        this.furyAcc -= 0.08;
        const p = this.particles[this.nextParticle]!;
        this.nextParticle = (this.nextParticle + 1) % PARTICLES;
        Object.assign(p, {
          x: cx - 4 + Math.random() * 8,
          y: cy + 4,
          vx: (Math.random() - 0.5) * 6,
          vy: -30,
          life: 0.4,
          colour: 2,
        });
      }
    } else {
      this.furyAcc = 0;
    }
    if (this.whirlT > 0) {
      c.fillStyle = "#ffffff";
      const turn = this.reducedMotion ? 0 : 30 * this.time;
      for (let i = 0; i < 10; i++) {
        const a = (i / 10) * 2 * Math.PI + turn;
        const px = cx + 12 * Math.cos(a);
        const py = cy + 8 * Math.sin(a);
        c.fillRect(Math.round(px), Math.round(py), 2, 1);
      }
    }
    const st = g.stats();
    const share = st.maxHp > 0 ? Math.max(0, s.hp) / st.maxHp : 0;
    this.bar(heroX + 1, top - 4, 12, share, "#3b2a2f", share > 0.35 ? "#74b84f" : "#ec8a3b");
    if (s.shield > 0) {
      c.fillStyle = "#92d8ea";
      c.fillRect(heroX + 1, top - 5, Math.ceil(12 * Math.min(1, s.shield / st.maxHp)), 1);
    }
  }

  private drawMonster(g: IdleWarGame, dt: number) {
    const c = this.lctx;
    const { vw, monX } = this.layout;
    const sprite = this.monsterSprite(g);
    this.spawnT += dt;
    const place = this.monsterPlace(sprite);
    const slide = this.spawnT < 0.3 ? Math.round((1 - this.spawnT / 0.3) * (vw - monX)) : 0;
    c.drawImage(this.flashMonT > 0 ? sprite.flash : sprite.plain, place.x + slide, place.y);
    const boss = g.s.mKind === -1;
    const width = boss ? 24 : 14;
    const share = g.s.mMaxHp > 0 ? g.s.mHp / g.s.mMaxHp : 0;
    const left = monX + 7 - width / 2 + slide;
    this.bar(left, place.y - 4, width, share, "#4a2030", boss ? "#ee93b0" : "#d0473d");
  }

  draw(game: IdleWarGame, dt: number): void {
    const c = this.lctx;
    const { vw, vh, groundY, scale } = this.layout;
    this.game = game;
    this.time += dt;
    const zone = zoneOf(game.s.wave);
    const key = `${zone}:${vw}x${vh}`;
    if (!this.layers || this.layers.key !== key) {
      this.layers = { ...buildZoneLayers(zone, vw, vh, groundY), zone, key };
    }
    if (game.s.phase === 0) this.worldX += 22 * dt;

    c.save();
    if (!this.reducedMotion && this.shakeT > 0) {
      c.fillStyle = "#1b1726";
      c.fillRect(0, 0, vw, vh);
      const m = this.shakeMag;
      c.translate(Math.round((Math.random() * 2 - 1) * m), Math.round((Math.random() * 2 - 1) * m));
    }
    c.drawImage(this.layers.sky, 0, 0);
    this.tile(this.layers.far, 0.15, 0);
    this.tile(this.layers.mid, 0.45, 0);
    this.tile(this.layers.ground, 1, groundY);

    if (game.s.phase === 1) this.drawMonster(game, dt);
    if (this.dying && this.deathT > 0) {
      const since = DEATH - this.deathT;
      c.globalAlpha = Math.max(0, this.deathT / DEATH);
      c.drawImage(this.dying.sprite.plain, this.dying.x, this.dying.y + Math.round(10 * since));
      c.globalAlpha = 1;
      this.deathT -= dt;
    }
    this.drawHero(game, dt);

    c.fillStyle = "#000";
    for (const p of this.particles) {
      if (p.life <= 0) continue;
      p.life -= dt;
      p.vy += 60 * dt;
      p.x += p.vx * dt;
      p.y += p.vy * dt;
      if (p.y > groundY) {
        p.y = groundY;
        p.vy *= -0.3;
        p.vx *= 0.6;
      }
      c.fillStyle = PARTICLE_COLOURS[p.colour] ?? "#fff";
      c.fillRect(Math.round(p.x), Math.round(p.y), 1, 1);
    }
    for (const t of this.texts) {
      if (t.life <= 0) continue;
      t.life -= dt;
      t.y -= 14 * dt;
      if (t.life > 0) this.text(t.x, t.y, t.text, t.colour, t.size, Math.min(1, 3 * t.life));
    }
    c.restore();

    this.swingT = Math.max(0, this.swingT - dt);
    this.flashMonT = Math.max(0, this.flashMonT - dt);
    this.hurtT = Math.max(0, this.hurtT - dt);
    this.whirlT = Math.max(0, this.whirlT - dt);
    if (this.shakeT > 0) {
      this.shakeT -= dt;
      if (this.shakeT <= 0) this.shakeMag = 0;
    }

    const out = this.ctx;
    out.imageSmoothingEnabled = false;
    if (this.flashShown) this.shown.reset();
    this.shown.copy(this.lo, c, out, scale);
    this.flashShown = !this.reducedMotion && this.flashT > 0;
    if (this.flashShown) {
      out.fillStyle = `rgba(255,255,255,${(0.5 * this.flashT) / FLASH})`;
      out.fillRect(0, 0, this.canvas.width, this.canvas.height);
    }
    this.flashT = Math.max(0, this.flashT - dt);
  }
}
