// The transient side of a game: world size, pools, motion records and the seeded generator.
import { clamp, dayFactor, floorLine } from "./derived";
import { Ecology, type EcologyWorld } from "./ecology";
import { mulberry32 } from "./random";
import type { AquariumSave, FishRecord } from "./save";
import type { FishMotion } from "./worldRecords";

export type { AquariumEvent, FishMotion, Flake, GlitterPearl } from "./worldRecords";

export interface AquariumWorld extends EcologyWorld {
  w: number;
  h: number;
  tick: number;
  time: number;
  rngState: number;
}

export interface AquariumGame {
  state: AquariumSave;
  world: AquariumWorld;
}

export const FLAKE_POOL = 64;
export const GLITTER_POOL = 12;
export const WORLD_SEED = 12345;

export function random(world: AquariumWorld): number {
  const [value, next] = mulberry32(world.rngState);
  world.rngState = next;
  return value;
}

export function createAquariumGame(
  save: AquariumSave,
  w = 900,
  h = 600,
  seed = WORLD_SEED,
): AquariumGame {
  const world: AquariumWorld = {
    w: 900,
    h: 600,
    tick: 0,
    time: 0,
    day: dayFactor(save.lastSeen),
    flakes: Array.from({ length: FLAKE_POOL }, () => ({
      active: false,
      x: 0,
      y: 0,
      px: 0,
      py: 0,
      vx: 0,
      bottomT: 0,
      rot: 0,
    })),
    glitters: Array.from({ length: GLITTER_POOL }, () => ({
      active: false,
      x: 0,
      y: 0,
      px: 0,
      py: 0,
      age: 0,
      value: 0,
    })),
    motion: new Map(),
    rngState: seed | 0,
    events: [],
    ecology: new Ecology(),
  };
  const game = { state: save, world };
  resizeWorld(game, w, h);
  return game;
}

/** Sets the world size and keeps every fish inside it. */
export function resizeWorld(game: AquariumGame, w: number, h: number): void {
  const world = game.world;
  world.w = Math.max(200, Number.isFinite(w) ? w : 900);
  world.h = Math.max(200, Number.isFinite(h) ? h : 600);
  const floor = floorLine(world.h);
  for (const fish of game.state.fish) {
    fish.x = clamp(fish.x, 30, world.w - 30);
    fish.y = clamp(fish.y, 54, floor - 8);
    const motion = world.motion.get(fish.id);
    if (motion) {
      motion.px = fish.x;
      motion.py = fish.y;
      motion.restX = clamp(motion.restX, 40, world.w - 40);
    }
  }
}

/** The fish's motion record, made (with fresh random headings) the first time it is needed. */
export function motionOf(game: AquariumGame, fish: FishRecord): FishMotion {
  const world = game.world;
  let motion = world.motion.get(fish.id);
  if (!motion) {
    const dir = fish.vx < 0 ? -1 : 1;
    const phase = random(world) * 6.28;
    const wander = random(world) * 6.28;
    const restX = 40 + random(world) * (world.w - 80);
    const bob = random(world) * 6.28;
    motion = { px: fish.x, py: fish.y, dir, pdir: dir, phase, wander, restX, sleep: 0, bob };
    world.motion.set(fish.id, motion);
  }
  return motion;
}
