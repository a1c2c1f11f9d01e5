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
import { AquariumRenderer, PLAIN_DAY } from "./renderer";

const WEEK_MS = 604_800_000;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? 0;
}

function fullTank(now: number, growth = 1) {
  const save = newAquariumSave(now);
  save.tank = 3;
  save.fish = Array.from({ length: 26 }, (_, i) => {
    const species = SPECIES[i % SPECIES.length]!.id;
    return {
      ...newFish(i + 1, species, 80 + (i % 9) * 80, 90 + Math.floor(i / 9) * 70, now, growth),
      mood: 0.9,
    };
  });
  save.nextId = 27;
  save.items = ITEMS.filter(
    (i) => i.kind === "plant" || i.kind === "decor" || i.id === "lagoon",
  ).map((i) => i.id);
  return save;
}

interface CatchUpTimes {
  /** The first catch-up of the page, before the engine has compiled the code hot. */
  cold: number;
  /** The median of the runs after it. */
  warm: number;
  /** The median for a tank of 26 newborn fish, which grow up during the absence. */
  newborn: number;
}

function catchUpOnce(growth: number): number {
  const now = Date.UTC(2026, 5, 1, 12);
  const game = createAquariumGame(fullTank(now - WEEK_MS, growth));
  const start = performance.now();
  advance(game, now);
  return performance.now() - start;
}

/** Milliseconds of one catch-up over seven days. */
function catchUp(runs = 7): CatchUpTimes {
  const cold = catchUpOnce(1);
  const warm = Array.from({ length: runs }, () => catchUpOnce(1));
  const newborn = Array.from({ length: runs }, () => catchUpOnce(0));
  return { cold, warm: median(warm), newborn: median(newborn) };
}

interface FrameTimes {
  /** Total time over the frames divided by their number (exact even with a coarse clock). */
  mean: number;
  median: number;
  p95: number;
  /** The mean of the quickest run of 30 frames in a row: about the cost with a core to itself. */
  best: number;
}

const BATCH = 30;

/** Milliseconds of script time per frame (advance one step and draw) for a full tank. */
function frames(width = 420, height = 246, count = 300): FrameTimes {
  const canvas = document.createElement("canvas");
  canvas.style.cssText = `width:${width}px;height:${height}px`;
  document.body.append(canvas);
  // Local noon, so that the fish are awake whenever the benchmark runs.
  const now0 = new Date(2026, 5, 1, 12).getTime();
  const game = createAquariumGame(fullTank(now0));
  const renderer = new AquariumRenderer(canvas);
  const world = renderer.resize(width, height, window.devicePixelRatio || 1);
  resizeWorld(game, world.w, world.h);
  const options = { ...PLAIN_DAY };
  const times: number[] = [];
  let now = now0;
  let total = 0;
  let best = Infinity;
  let batchStart = 0;
  for (let i = 0; i < count + 30; i++) {
    now += STEP_MS;
    const start = performance.now();
    advance(game, now);
    renderer.draw(game, 0.5, i / 30, options);
    const end = performance.now();
    if (i === 30) total = -start;
    if (i >= 30) times.push(end - start);
    if (i >= 30 && (i - 30) % BATCH === 0) batchStart = start;
    if (i >= 30 && (i - 30) % BATCH === BATCH - 1)
      best = Math.min(best, (end - batchStart) / BATCH);
  }
  total += performance.now();
  canvas.remove();
  const sorted = [...times].sort((a, b) => a - b);
  return {
    mean: total / count,
    median: median(times),
    p95: sorted[Math.floor(sorted.length * 0.95)] ?? 0,
    best,
  };
}

/**
 * A plain arithmetic loop, timed many times: the best run is about what the engine does
 * with a core to itself, the median what it did while the machine was shared.
 */
function cpuLoop(runs = 40): { best: number; median: number } {
  const times: number[] = [];
  let sink = 0;
  for (let r = 0; r < runs; r++) {
    const start = performance.now();
    for (let i = 0; i < 2_000_000; i++) sink += Math.sqrt(i);
    times.push(performance.now() - start);
  }
  if (sink < 0) throw new Error("unreachable");
  return { best: Math.min(...times), median: median(times) };
}

(globalThis as Record<string, unknown>).aquariumBench = { catchUp, frames, cpuLoop };
