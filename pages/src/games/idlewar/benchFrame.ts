// Benchmark-only entry: times the renderer's frames of a boss fight on
// wave 50 in whatever engine loads it.
import { IdleWarGame } from "./game";
import { IdleWarRenderer } from "./renderer/IdleWarRenderer";
import { newIdleWarSave } from "./save";

export function run(width: number, height: number, dpr: number, frames: number) {
  const canvas = document.createElement("canvas");
  document.body.append(canvas);
  const renderer = new IdleWarRenderer(canvas);
  const game = new IdleWarGame({
    ...newIdleWarSave(3, Date.now()),
    wave: 50,
    maxWave: 50,
    upgrades: [60, 60, 20, 20, 5, 0],
    phase: 1,
    mKind: -1,
    mHp: 1e12,
    mMaxHp: 1e12,
    mDmg: 40,
    mAtkT: 1,
    bossT: 1000,
  });
  game.ev = renderer;
  renderer.resize(width, height, dpr);
  const times: number[] = [];
  const begin = performance.now();
  for (let i = 0; i < frames; i++) {
    game.tick(0.05);
    if (i % 40 === 0) game.cast(i % 3);
    const start = performance.now();
    renderer.draw(game, 1 / 30);
    times.push(performance.now() - start);
  }
  // Some engines' clocks tick in whole milliseconds: the mean over all
  // frames is the measure, the 95th percentile a hint of the spread.
  const mean = (performance.now() - begin) / Math.max(1, frames);
  canvas.remove();
  times.sort((a, b) => a - b);
  return {
    mean,
    median: times[Math.floor(times.length / 2)] ?? 0,
    p95: times[Math.floor(times.length * 0.95)] ?? 0,
  };
}
