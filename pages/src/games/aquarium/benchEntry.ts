// Benchmark entry (not part of the product): a 7-day catch-up and frames of a full tank.
import { ITEMS, SPECIES } from "./catalogue";
import {
  advance,
  createAquariumGame,
  newAquariumSave,
  newFish,
  resizeWorld,
  STEP_MS,
} from "./model";
import { AquariumRenderer } from "./renderer";

const WEEK_MS = 604_800_000;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? 0;
}

function fullTank(now: number) {
  const save = newAquariumSave(now);
  save.tank = 3;
  save.fish = Array.from({ length: 26 }, (_, i) => {
    const species = SPECIES[i % SPECIES.length]!.id;
    return {
      ...newFish(i + 1, species, 80 + (i % 9) * 80, 90 + Math.floor(i / 9) * 70, now, 1),
      mood: 0.9,
    };
  });
  save.nextId = 27;
  save.items = ITEMS.filter(
    (i) => i.kind === "plant" || i.kind === "decor" || i.id === "lagoon",
  ).map((i) => i.id);
  return save;
}

/** Milliseconds of one catch-up over seven days (the median of a few runs). */
function catchUp(runs = 7): number {
  const times: number[] = [];
  for (let r = 0; r < runs; r++) {
    const now = Date.UTC(2026, 5, 1, 12);
    const game = createAquariumGame(fullTank(now - WEEK_MS));
    const start = performance.now();
    advance(game, now);
    times.push(performance.now() - start);
  }
  return median(times);
}

/** Milliseconds of script time per frame (advance one step and draw) for a full tank. */
function frames(width = 420, height = 246, count = 300): { median: number; p95: number } {
  const canvas = document.createElement("canvas");
  canvas.style.cssText = `width:${width}px;height:${height}px`;
  document.body.append(canvas);
  const now0 = Date.now();
  const game = createAquariumGame(fullTank(now0));
  const renderer = new AquariumRenderer(canvas);
  const world = renderer.resize(width, height, window.devicePixelRatio || 1);
  resizeWorld(game, world.w, world.h);
  const options = {
    reducedMotion: false,
    day: 1,
    selectedId: 0,
    wiping: false,
    wipeX: 0,
    wipeY: 0,
  };
  const times: number[] = [];
  let now = now0;
  for (let i = 0; i < count + 30; i++) {
    now += STEP_MS;
    const start = performance.now();
    advance(game, now);
    renderer.draw(game, 0.5, i / 30, options);
    const spent = performance.now() - start;
    if (i >= 30) times.push(spent);
  }
  canvas.remove();
  const sorted = [...times].sort((a, b) => a - b);
  return { median: median(times), p95: sorted[Math.floor(sorted.length * 0.95)] ?? 0 };
}

(globalThis as Record<string, unknown>).aquariumBench = { catchUp, frames };
