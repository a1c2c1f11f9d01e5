// The clock of the tank: fixed steps of 1/30 s that follow the wall clock, a slow
// ecology tick every second, and a cheap catch-up for long absences.
import { speciesOf, type SwimStyle } from "./catalogue";
import { clamp, fishSize, floorLine, isExhausted, smoothstep } from "./derived";
import { addWaste, catchUp, ecologyTick, WASTE_PER_FLAKE, type AbsenceReport } from "./ecology";
import type { AquariumSave } from "./save";
import { motionOf, random, type AquariumGame, type AquariumWorld, type Flake } from "./world";

export const STEP_MS = 1000 / 30;
const DT = 1 / 30;
const MAX_STEPS = 300;
export const CATCH_UP_AFTER_MS = 5_000;
const CLOCK_BACK_MS = -1_000;
const FLAKE_ROT_S = 20;
const PEARL_LIFE_S = 45;
// Absorbs the rounding of a step length that is not a whole number of milliseconds.
const STEP_EPSILON_MS = 0.05;

/** Brings the simulation up to now (ms); returns an absence report after a catch-up. */
export function advance(game: AquariumGame, now: number): AbsenceReport | undefined {
  const state = game.state;
  const gap = now - state.lastSeen;
  if (!Number.isFinite(gap)) return undefined;
  if (gap < CLOCK_BACK_MS) {
    state.lastSeen = now;
    return undefined;
  }
  if (gap > CATCH_UP_AFTER_MS) return catchUp(game, gap);
  for (
    let steps = 0;
    steps < MAX_STEPS && state.lastSeen + STEP_MS <= now + STEP_EPSILON_MS;
    steps++
  ) {
    step(game);
  }
  return undefined;
}

/** The fraction of a step between the last simulated moment and now, for drawing. */
export function interpolation(game: AquariumGame, now: number): number {
  const fraction = (now - game.state.lastSeen) / STEP_MS;
  return Number.isFinite(fraction) ? clamp(fraction, 0, 1) : 0;
}

export function step(game: AquariumGame): void {
  const { state, world } = game;
  world.tick++;
  world.time = world.tick / 30;
  if (world.events.length > 200) world.events.length = 0;
  state.lastSeen += STEP_MS;
  const floor = floorLine(world.h);
  for (const flake of world.flakes) if (flake.active) stepFlake(state, world, flake, floor);
  for (const pearl of world.glitters) {
    if (!pearl.active) continue;
    pearl.px = pearl.x;
    pearl.py = pearl.y;
    pearl.age += DT;
    if (pearl.y < floor - 6) pearl.y += 9 * DT;
    if (pearl.age > PEARL_LIFE_S) pearl.active = false;
  }
  for (let i = 0; i < state.fish.length; i++) stepFish(game, i, floor);
  if (world.tick % 30 === 0) ecologyTick(state, 1, state.lastSeen, world);
}

function stepFlake(state: AquariumSave, world: AquariumWorld, flake: Flake, floor: number): void {
  flake.px = flake.x;
  flake.py = flake.y;
  if (flake.y < floor - 3) {
    flake.y += 26 * DT;
    flake.x += (flake.vx + 6 * Math.sin(2 * world.time + 5 * flake.rot)) * DT;
    flake.vx *= 0.97;
    flake.rot += 1.5 * DT;
    return;
  }
  flake.y = floor - 3;
  flake.bottomT += DT;
  if (flake.bottomT > FLAKE_ROT_S) {
    flake.active = false;
    addWaste(state, WASTE_PER_FLAKE);
  }
}

function nearestFlake(world: AquariumWorld, x: number, y: number): Flake | undefined {
  let best: Flake | undefined;
  let bestD = Infinity;
  for (const flake of world.flakes) {
    if (!flake.active) continue;
    const d = Math.hypot(flake.x - x, flake.y - y);
    if (d < bestD) {
      bestD = d;
      best = flake;
    }
  }
  return best;
}

const WANDER_STEER: Partial<Record<SwimStyle, number>> = { cruise: 0.12 };

function stepFish(game: AquariumGame, index: number, floor: number): void {
  const { state, world } = game;
  const fish = state.fish[index];
  if (!fish) return;
  const motion = motionOf(game, fish);
  motion.px = fish.x;
  motion.py = fish.y;
  motion.pdir = motion.dir;

  const spec = speciesOf(fish.species);
  const style: SwimStyle = spec?.style ?? "glide";
  const speed = spec?.speed ?? 50;
  const size = fishSize(fish);
  const energy = 0.35 + 0.65 * smoothstep(0.1, 0.6, fish.mood);
  const exhausted = isExhausted(fish);
  const night = world.day < 0.25;
  const flake = fish.hunger < 0.9 ? nearestFlake(world, fish.x, fish.y) : undefined;
  const resting = !flake && (exhausted || night);
  motion.sleep += ((resting ? 1 : 0) - motion.sleep) * Math.min(1, 1.5 * DT);
  let m = speed * energy * (resting ? 0.22 : 1);

  let dx = 0;
  let dy = 0;
  if (flake) {
    m = speed * Math.max(energy, 0.6) * 1.25;
    const fx = flake.x - fish.x;
    const fy = flake.y - fish.y;
    const d = Math.hypot(fx, fy);
    if (d > 0) {
      dx = (fx / d) * m;
      dy = (fy / d) * m;
    }
    if (d < 0.45 * size + 9) {
      flake.active = false;
      fish.hunger = Math.min(1, fish.hunger + 0.12);
      world.events.push({ type: "ate", fishId: fish.id });
    }
  } else if (resting) {
    const targetY = exhausted ? floor - 0.32 * size - 4 : floor - 70 - 18 * (fish.id % 5);
    dx = clamp(0.4 * (motion.restX - fish.x), -m, m);
    dy = clamp(0.6 * (targetY - fish.y), -m, m);
  } else {
    motion.wander += (random(world) - 0.5) * (WANDER_STEER[style] ?? 0.3);
    let e = 0.55 * m;
    let a = 0.45 * Math.sin(motion.wander);
    switch (style) {
      case "dart":
        e *= 0.6 + 0.9 * Math.max(0, Math.sin(1.3 * world.time + fish.id));
        break;
      case "bob":
        motion.bob += 2.2 * DT;
        a += 0.6 * Math.sin(motion.bob);
        break;
      case "hover":
        e *= 0.45;
        break;
      case "cruise":
        e *= 1.1;
        a *= 0.5;
        break;
      case "glide":
        e *= 0.8;
        a *= 0.6;
        break;
      case "bottom":
        a = clamp(0.02 * (floor - 16 - fish.y), -1, 1);
        break;
      case "school":
        break;
    }
    dx = e * Math.cos(motion.wander);
    dy = a * e;
  }

  if (!resting) {
    const school = style === "school";
    const flockReach = school ? 160 : 120;
    let pushX = 0;
    let pushY = 0;
    let count = 0;
    let sumX = 0;
    let sumY = 0;
    let sumVx = 0;
    let sumVy = 0;
    for (const other of state.fish) {
      if (other === fish) continue;
      const ox = fish.x - other.x;
      const oy = fish.y - other.y;
      const d2 = ox * ox + oy * oy;
      const d = Math.sqrt(d2);
      const reach = 0.6 * (size + fishSize(other));
      if (d < reach && d2 > 0.01) {
        pushX += ((reach - d) * ox) / d;
        pushY += ((reach - d) * oy) / d;
      }
      if (other.species === fish.species && d < flockReach) {
        count++;
        sumX += other.x;
        sumY += other.y;
        sumVx += other.vx;
        sumVy += other.vy;
      }
    }
    dx += 3 * pushX;
    dy += 3 * pushY;
    if (!flake && count > 0) {
      const pull = school ? 0.5 : 0.18;
      const match = school ? 0.5 : 0.25;
      dx += (sumX / count - fish.x) * pull + (sumVx / count - fish.vx) * match;
      dy += (sumY / count - fish.y) * pull + (sumVy / count - fish.vy) * match;
    }
  }

  const margin = 60 + 0.5 * size;
  const top = 52 + 0.3 * size;
  const bottom = floor - 0.3 * size - 4;
  if (fish.x < margin) dx += 2.2 * (margin - fish.x);
  if (fish.x > world.w - margin) dx -= 2.2 * (fish.x - (world.w - margin));
  if (fish.y < top + 30) dy += 2 * (top + 30 - fish.y);
  else if (!resting && style !== "bottom" && fish.y > bottom - 20)
    dy -= 2 * (fish.y - (bottom - 20));
  if (!flake && !resting && (fish.x < 0.7 * margin || fish.x > world.w - 0.7 * margin)) {
    const turn = random(world) * 0.6 - 0.3;
    motion.wander = fish.x < world.w / 2 ? turn : Math.PI + turn;
  }

  const k = flake ? 3.2 : resting || style === "cruise" ? 1.2 : 2;
  const f = Math.min(1, k * DT);
  fish.vx += (dx - fish.vx) * f;
  fish.vy += (dy - fish.vy) * f;
  let v = Math.hypot(fish.vx, fish.vy);
  const cap = 1.3 * m;
  if (v > cap && v > 0) {
    fish.vx *= cap / v;
    fish.vy *= cap / v;
    v = cap;
  }

  fish.x = clamp(fish.x + fish.vx * DT, 15, world.w - 15);
  fish.y = clamp(fish.y + fish.vy * DT, top, bottom);
  if (Math.abs(fish.vx) > 4) motion.dir += (Math.sign(fish.vx) - motion.dir) * Math.min(1, 5 * DT);
  motion.phase += DT * (2 + 0.09 * v) * (1 - 0.6 * motion.sleep);
  if (motion.phase > 200 * Math.PI) motion.phase -= 200 * Math.PI;
}
