// Test-only page: mounts the aquarium view with props a browser test controls,
// and draws every species, item and background for the renderer's tests.
import { createApp, h, reactive } from "vue";
import Aquarium from "./Aquarium.vue";
import { BACKGROUNDS, ITEMS, PLANTS, SPECIES } from "./catalogue";
import { drawFishStill, stillBox } from "./drawFish";
import {
  advance,
  createAquariumGame,
  feed,
  newAquariumSave,
  newFish,
  resizeWorld,
  STEP_MS,
} from "./model";
import { paletteOf } from "./palettes";
import { PLANT_DRAWERS } from "./drawPlants";
import { plantExtent } from "./plantLayers";
import { AquariumRenderer } from "./renderer";

interface HarnessProps {
  locale: string;
  mode: "compact" | "expanded";
  active: boolean;
  lowPower: boolean;
  reducedMotion: boolean;
  initialState: unknown;
}

const saves: unknown[] = [];
const calls: string[] = [];
let props: HarnessProps | undefined;

function mount(initial: HarnessProps, width: number, height: number): void {
  const stage = document.getElementById("stage")!;
  stage.style.width = `${width}px`;
  stage.style.height = `${height}px`;
  props = reactive({ ...initial });
  const p = props;
  createApp({
    render: () =>
      h(Aquarium, {
        ...p,
        onsave: (state: unknown) => saves.push(state),
        onexpand: () => calls.push("expand"),
        oncollapse: () => calls.push("collapse"),
      }),
  }).mount(stage);
}

/** A tank holding one fish of every species and every item, in the given light. */
function showcase(
  canvas: HTMLCanvasElement,
  background: string,
  day: number,
  reducedMotion: boolean,
  w = 900,
  h = 420,
) {
  const save = newAquariumSave(Date.now());
  save.fish = SPECIES.map((s, i) =>
    Object.assign(newFish(i + 1, s.id, 90 + (i % 5) * 170, 120 + Math.floor(i / 5) * 130, 0, 1), {
      mood: i === 3 ? 0.1 : 0.9,
      vx: i % 2 ? -20 : 20,
    }),
  );
  save.nextId = SPECIES.length + 1;
  save.items = ITEMS.filter((i) => i.kind !== "tank").map((i) => i.id);
  save.background = background;
  save.waste = 3;
  save.algae = 0.35;
  const game = createAquariumGame(save);
  const renderer = new AquariumRenderer(canvas);
  canvas.style.width = `${w}px`;
  canvas.style.height = `${h}px`;
  const world = renderer.resize(w, h, 1);
  game.world.w = world.w;
  game.world.h = world.h;
  game.world.glitters[0] = { active: true, x: 300, y: 250, px: 300, py: 250, age: 5, value: 2 };
  game.world.flakes[0] = {
    active: true,
    x: 420,
    y: 90,
    px: 420,
    py: 90,
    vx: 0,
    bottomT: 0,
    rot: 1,
  };
  for (let i = 0; i < 10; i++) renderer.spawnBubble(100 + 60 * i, 200, 3);
  for (let f = 0; f < 3; f++) {
    renderer.draw(game, 0.5, 10 + f * 0.5, {
      reducedMotion,
      day,
      selectedId: 2,
      wiping: f === 2,
      wipeX: 500,
      wipeY: 200,
    });
  }
  return { game, renderer };
}

function inked(canvas: HTMLCanvasElement): boolean {
  const data = canvas.getContext("2d")!.getImageData(0, 0, canvas.width, canvas.height).data;
  for (let i = 3; i < data.length; i += 4) if (data[i]! > 0) return true;
  return false;
}

/**
 * Draws every background by day and night, with and without reduced motion, and every
 * thumbnail; returns the errors and the ids whose thumbnail stayed empty.
 */
function drawEverything(): { errors: string[]; blank: string[] } {
  const errors: string[] = [];
  const blank: string[] = [];
  const canvas = document.createElement("canvas");
  document.body.append(canvas);
  for (const bg of [...BACKGROUNDS.map((b) => b.id), "unknown"]) {
    for (const day of [0, 0.5, 1]) {
      for (const rm of [false, true]) {
        try {
          showcase(canvas, bg, day, rm);
        } catch (error) {
          errors.push(`${bg} day ${day} rm ${rm}: ${String(error)}`);
        }
      }
    }
  }
  canvas.remove();
  const thumbs = document.createElement("div");
  document.body.append(thumbs);
  for (const id of [...SPECIES.map((s) => s.id), ...ITEMS.map((i) => i.id), "nothing"]) {
    const thumb = document.createElement("canvas");
    thumb.style.cssText = "width:58px;height:42px;background:#0b2a3f;margin:2px";
    thumb.dataset.id = id;
    thumbs.append(thumb);
    try {
      new AquariumRenderer(document.createElement("canvas")).thumbnail(thumb, id);
      if (!inked(thumb)) blank.push(id);
    } catch (error) {
      errors.push(`thumbnail ${id}: ${String(error)}`);
    }
  }
  return { errors, blank };
}

/**
 * The plants and species whose drawing reaches outside the picture kept for it (a plant
 * over many moments of its sway, a fish's still parts awake and asleep): each is drawn on
 * a large canvas, the picture's box is cleared, and any ink left over is cut off in a frame.
 */
function strayInk(): string[] {
  const stray: string[] = [];
  const canvas = document.createElement("canvas");
  canvas.width = 1200;
  canvas.height = 1000;
  const ctx = canvas.getContext("2d")!;
  const k = 1.7;
  const leftOver = (x: number, y: number, w: number, h: number) => {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(x, y, w, h);
    return inked(canvas);
  };
  for (const plant of PLANTS) {
    const e = plantExtent(plant.plant);
    for (let moment = 0; moment < 60; moment++) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, canvas.width, canvas.height);
      ctx.setTransform(k, 0, 0, k, 0, 0);
      ctx.lineCap = "round";
      PLANT_DRAWERS[plant.plant]?.(ctx, 300, 500, moment * 0.37, 1);
      const box = [
        (300 - e.left) * k,
        (500 - e.up) * k,
        (e.left + e.right) * k,
        (e.up + e.down) * k,
      ];
      if (leftOver(box[0]!, box[1]!, box[2]!, box[3]!)) {
        stray.push(plant.id);
        break;
      }
    }
  }
  for (const spec of SPECIES) {
    if (spec.shape === "eel") continue;
    for (const sleep of [0, 1]) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, canvas.width, canvas.height);
      ctx.setTransform(4, 0, 0, 4, 600, 500);
      drawFishStill(ctx, spec, paletteOf(spec.id, 0)!, sleep);
      const b = stillBox(spec);
      if (leftOver(600 + 4 * b.x, 500 + 4 * b.y, 4 * b.w, 4 * b.h))
        stray.push(`${spec.id} ${sleep}`);
    }
  }
  return stray;
}

/** Shows one showcase tank on the page for a screenshot. */
function showShowcase(background: string, day: number, w: number, h: number): void {
  document.getElementById("showcase")?.remove();
  const canvas = document.createElement("canvas");
  canvas.id = "showcase";
  document.body.prepend(canvas);
  showcase(canvas, background, day, false, w, h);
}

/** The share of distinct colours among sampled pixels (0 for a blank canvas) and the mean brightness. */
function stats(selector: string): { variety: number; brightness: number } {
  const el = document.querySelector<HTMLCanvasElement>(selector);
  if (!el) return { variety: 0, brightness: 0 };
  const copy = document.createElement("canvas");
  copy.width = el.width;
  copy.height = el.height;
  const ctx = copy.getContext("2d")!;
  ctx.drawImage(el, 0, 0);
  const data = ctx.getImageData(0, 0, copy.width, copy.height).data;
  const colours = new Set<number>();
  let sum = 0;
  let samples = 0;
  for (let i = 0; i < data.length; i += 4 * 37) {
    colours.add((data[i]! << 16) | (data[i + 1]! << 8) | data[i + 2]!);
    sum += (data[i]! + data[i + 1]! + data[i + 2]!) / 3;
    samples++;
  }
  return { variety: colours.size / Math.max(1, samples), brightness: sum / Math.max(1, samples) };
}

declare global {
  interface Window {
    aquariumTest: unknown;
  }
}

/** Whether the canvas shows exactly the frame the renderer drew. */
function showsFrame(renderer: AquariumRenderer, canvas: HTMLCanvasElement): boolean {
  const read = (c: HTMLCanvasElement) =>
    c.getContext("2d")!.getImageData(0, 0, c.width, c.height).data;
  const want = read(renderer.scene);
  const got = read(canvas);
  return want.length === got.length && want.every((value, i) => value === got[i]);
}

/**
 * Runs a tank of a few fish (one still growing, an eel, one that glows) through sizes (fence, enlarged, fence,
 * a sharper screen), a new fish, purchases, feeding, a pearl, a selected fish, wiping,
 * algae, dusk and night; gives the frames, as "size:frame", whose canvas did not show
 * the frame drawn.
 */
function shownThroughChanges(): string[] {
  const canvas = document.createElement("canvas");
  document.getElementById("stage")!.replaceChildren(canvas);
  const now0 = Date.now();
  const save = newAquariumSave(now0);
  // Few fish, so that most of the tank stays still: a growing one, an eel, one that glows.
  const kinds = [
    SPECIES[0]!,
    SPECIES.find((s) => s.shape === "eel")!,
    SPECIES.find((s) => s.glow)!,
  ];
  save.fish = kinds.map((s, i) =>
    Object.assign(newFish(i + 1, s.id, 80 + 120 * i, 100 + 50 * i, now0, 1), {
      mood: 0.9,
      growth: i === 0 ? 0.5 : 1,
    }),
  );
  save.nextId = kinds.length + 1;
  const game = createAquariumGame(save);
  const renderer = new AquariumRenderer(canvas);
  const wrong: string[] = [];
  const sizes: [number, number, number][] = [
    [420, 246, 1],
    [900, 520, 1],
    [420, 246, 1],
    [420, 246, 2],
  ];
  let now = now0;
  let frame = 0;
  for (const [n, [width, height, dpr]] of sizes.entries()) {
    canvas.style.cssText = `width:${width}px;height:${height}px`;
    const world = renderer.resize(width, height, dpr);
    resizeWorld(game, world.w, world.h);
    for (let f = 0; f < 40; f++, frame++) {
      if (f === 5) game.state.fish.push(newFish(game.state.nextId++, "knubbis", 200, 120, now, 1));
      if (f === 10) game.state.items = [...game.state.items, "kelp", "fern", "chest"];
      if (f === 2) feed(game, world.w - 90, 60, 6);
      if (f === 14) {
        const pearl = game.world.glitters[0]!;
        Object.assign(pearl, { active: true, x: 220, y: 150, px: 220, py: 149, age: 1, value: 1 });
      }
      if (f >= 20) game.state.algae = 0.02 * (f - 19);
      now += STEP_MS;
      advance(game, now);
      renderer.draw(game, 0.5, frame / 30, {
        reducedMotion: false,
        day: n === 1 ? Math.max(0, 1 - f / 30) : n === 3 ? 0 : 1,
        selectedId: f < 25 ? 2 : 4,
        wiping: f > 15 && f < 30,
        wipeX: 100 + 4 * f,
        wipeY: 140,
      });
      if (!showsFrame(renderer, canvas)) wrong.push(`${n}:${f}`);
    }
  }
  return wrong;
}

window.aquariumTest = {
  shownThroughChanges,
  mount,
  drawEverything,
  strayInk,
  showShowcase,
  stats,
  saves,
  calls,
  set(change: Partial<HarnessProps>) {
    if (props) Object.assign(props, change);
  },
};
document.body.dataset.ready = "1";
