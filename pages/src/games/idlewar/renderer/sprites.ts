// Pixel maps turned once into small canvases, with their flash variants.
import { GLYPHS, GLYPH_CELL_H, GLYPH_CELL_W } from "./font";
import { HURT_TINT, OUTLINE, PALETTE, TEXT_COLOURS } from "./palette";
import { BOSSES, HERO_FRAMES, MONSTERS, SWORD_REST, SWORD_SWUNG } from "./spriteMaps";

export interface Sprite {
  plain: HTMLCanvasElement;
  /** All white (monsters) or tinted except the outline (hero). */
  flash: HTMLCanvasElement;
  w: number;
  h: number;
  hovers: boolean;
}

type Recolour = (letter: string, colour: string) => string;

function paint(map: readonly string[], recolour: Recolour): HTMLCanvasElement {
  const c = document.createElement("canvas");
  c.width = map[0]?.length ?? 1;
  c.height = map.length;
  const ctx = c.getContext("2d");
  if (!ctx) throw new Error("canvas 2d saknas");
  map.forEach((row, y) => {
    [...row].forEach((letter, x) => {
      const colour = PALETTE[letter];
      if (!colour) return;
      ctx.fillStyle = recolour(letter, colour);
      ctx.fillRect(x, y, 1, 1);
    });
  });
  return c;
}

const asIs: Recolour = (_l, c) => c;
const white: Recolour = () => "#ffffff";
const hurt: Recolour = (l, c) => (l === "k" ? c : HURT_TINT);

function sprite(map: readonly string[], flash: Recolour, hovers = false): Sprite {
  return {
    plain: paint(map, asIs),
    flash: paint(map, flash),
    w: map[0]?.length ?? 0,
    h: map.length,
    hovers,
  };
}

export interface SpriteSet {
  hero: Sprite[];
  swordRest: Sprite;
  swordSwung: Sprite;
  monsters: Sprite[][];
  bosses: Sprite[];
}

export function makeSprites(): SpriteSet {
  return {
    hero: HERO_FRAMES.map((f) => sprite(f, hurt)),
    swordRest: sprite(SWORD_REST, asIs),
    swordSwung: sprite(SWORD_SWUNG, asIs),
    monsters: MONSTERS.map((kinds) => kinds.map((m) => sprite(m.map, white, m.hovers))),
    bosses: BOSSES.map((b) => sprite(b.map, white, b.hovers)),
  };
}

export interface FontSheet {
  sheet: HTMLCanvasElement;
  /** Glyph column by character code, for codes below 128; -1 for none. */
  index: Int16Array;
}

/** Every glyph in every text colour, each cell with a dark outline. */
export function makeFont(): FontSheet {
  const chars = Object.keys(GLYPHS);
  const sheet = document.createElement("canvas");
  sheet.width = chars.length * GLYPH_CELL_W;
  sheet.height = TEXT_COLOURS.length * GLYPH_CELL_H;
  const ctx = sheet.getContext("2d");
  if (!ctx) throw new Error("canvas 2d saknas");
  const index = new Int16Array(128).fill(-1);
  chars.forEach((ch, col) => {
    index[ch.charCodeAt(0)] = col;
    const glyph = GLYPHS[ch] ?? [];
    TEXT_COLOURS.forEach((colour, row) => {
      const x0 = col * GLYPH_CELL_W + 1;
      const y0 = row * GLYPH_CELL_H + 1;
      for (const [fill, grow] of [
        [OUTLINE, 1],
        [colour, 0],
      ] as const) {
        ctx.fillStyle = fill;
        glyph.forEach((line, y) => {
          [...line].forEach((bit, x) => {
            if (bit === "#") ctx.fillRect(x0 + x - grow, y0 + y - grow, 1 + 2 * grow, 1 + 2 * grow);
          });
        });
      }
    });
  });
  return { sheet, index };
}
