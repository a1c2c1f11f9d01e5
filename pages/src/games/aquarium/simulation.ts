// The clock of the tank: fixed steps of 1/30 s that follow the wall clock, a slow
// ecology tick every second, and a cheap catch-up for long absences.
import { SPECIES, speciesOf, type SwimStyle } from "./catalogue";
import {
  capacityOf,
  clamp,
  dayFactor,
  decorBonus,
  fishSize,
  floorLine,
  isExhausted,
  smoothstep,
  targetMood,
} from "./derived";
import { MAX_PEARLS, MAX_TOTAL_PEARLS, MAX_WASTE, newFish, type AquariumSave } from "./save";
import { motionOf, random, type AquariumGame, type AquariumWorld, type Flake } from "./world";

export const STEP_MS = 1000 / 30;
const DT = 1 / 30;
const MAX_STEPS = 300;
export const CATCH_UP_AFTER_MS = 5_000;
const CLOCK_BACK_MS = -1_000;
const CATCH_UP_TICK_MS = 10_000;
export const MAX_CATCH_UP_MS = 604_800_000;
const FLAKE_ROT_S = 20;
const PEARL_LIFE_S = 45;
const WASTE_PER_FLAKE = 0.15;
// Absorbs the rounding of a step length that is not a whole number of milliseconds.
const STEP_EPSILON_MS = 0.05;

export interface AbsenceReport {
  ms: number;
  pearls: number;
  births: number;
  waterBefore: number;
  waterAfter: number;
  algaeAfter: number;
  hungry: number;
  sleepy: number;
}

function addWaste(state: AquariumSave, amount: number): void {
  state.waste = Math.min(MAX_WASTE, state.waste + amount);
}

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

/**
 * One ecology tick of dt seconds at the time t. With the world it records events and
 * forms glitter pearls; during a catch-up there is no world but a report.
 */
export function ecologyTick(
  state: AquariumSave,
  dt: number,
  t: number,
  world?: AquariumWorld,
  report?: AbsenceReport,
): void {
  tickAtDay(state, dt, t, dayFactor(t), decorBonus(state), world, report);
}

const SPECIES_INDEX = new Map(SPECIES.map((s, i) => [s.id, i]));

function tickAtDay(
  state: AquariumSave,
  dt: number,
  t: number,
  day: number,
  bonus: number,
  world?: AquariumWorld,
  report?: AbsenceReport,
): void {
  if (world) world.day = day;
  let load = 0;
  for (const fish of state.fish) load += 0.3 + 0.7 * fish.growth;
  state.water = Math.max(
    0,
    state.water - (dt * (0.004 + 0.0015 * load + 0.03 * state.waste)) / 3600,
  );
  state.waste *= Math.exp(-dt / 28_800);
  if (state.waste < 0.0001) state.waste = 0;
  state.algae = Math.min(
    1,
    state.algae + (dt * (0.01 + 0.06 * Math.max(0, 0.8 - state.water))) / 3600,
  );

  const moodStep = 1 - Math.exp(-dt / 1200);
  // Per species (by catalogue index): fish counted, fish ready to breed, the first ready fish,
  // and the order in which species first had a ready fish.
  const counts = new Int32Array(SPECIES.length);
  const ready = new Int32Array(SPECIES.length);
  const parent = new Int32Array(SPECIES.length);
  const readyOrder: number[] = [];
  let earned = 0;
  const fishBefore = state.fish.length;
  for (let i = 0; i < fishBefore; i++) {
    const fish = state.fish[i];
    if (!fish) continue;
    fish.hunger = Math.max(0, fish.hunger - (dt * (0.5 + 0.5 * day)) / 36_000);
    fish.mood += (targetMood(state, fish, bonus) - fish.mood) * moodStep;
    if (fish.growth < 1) {
      fish.growth = Math.min(
        1,
        fish.growth + (dt / 28_800) * (0.5 + 0.5 * smoothstep(0.05, 0.5, fish.hunger)),
      );
    }
    const kind = SPECIES_INDEX.get(fish.species) ?? -1;
    if (kind >= 0) counts[kind]!++;
    if (fish.growth < 1) continue;
    const c = clamp((fish.mood - 0.45) / 0.4, 0, 1);
    earned += (4 / 3600) * c * (0.5 + 0.5 * day) * dt;
    if (world && c > 0 && day > 0.3) {
      fish.glitter += (dt * c * day) / 120;
      if (fish.glitter >= 1) {
        fish.glitter -= 1;
        const pearl = world.glitters.find((g) => !g.active);
        if (pearl) {
          Object.assign(pearl, {
            active: true,
            x: fish.x,
            y: fish.y,
            px: fish.x,
            py: fish.y,
            age: 0,
            value: 2,
          });
          world.events.push({ type: "glitter" });
        }
      }
    }
    if (kind >= 0 && fish.mood >= 0.7 && fish.hunger >= 0.4) {
      if (ready[kind]! === 0) {
        parent[kind] = i;
        readyOrder.push(kind);
      }
      ready[kind]!++;
    }
  }
  state.pearls = Math.min(MAX_PEARLS, state.pearls + earned);
  state.totalPearls = Math.min(MAX_TOTAL_PEARLS, state.totalPearls + earned);
  if (report) report.pearls += earned;

  const capacity = capacityOf(state);
  for (const kind of readyOrder) {
    if (ready[kind]! < 2) continue;
    const species = SPECIES[kind]!.id;
    const progress = Math.min(1, (state.breed[species] ?? 0) + dt / 36_000);
    state.breed[species] = progress;
    if (progress < 1) continue;
    const first = state.fish[parent[kind]!];
    if (!first || state.fish.length > capacity - 3 || counts[kind]! >= 4) continue;
    state.breed[species] = 0;
    const baby = newFish(state.nextId++, species, first.x, first.y, t, 0);
    state.fish.push(baby);
    counts[kind]!++;
    if (world) world.events.push({ type: "birth", fishId: baby.id });
    if (report) report.births++;
  }
}

/** Catches up a gap (ms) in 10-second ecology ticks, at most seven days of it. */
export function catchUp(game: AquariumGame, gap: number): AbsenceReport {
  const { state, world } = game;
  for (const flake of world.flakes) {
    if (!flake.active) continue;
    flake.active = false;
    addWaste(state, WASTE_PER_FLAKE);
  }
  for (const pearl of world.glitters) pearl.active = false;
  const report: AbsenceReport = {
    ms: gap,
    pearls: 0,
    births: 0,
    waterBefore: state.water,
    waterAfter: state.water,
    algaeAfter: state.algae,
    hungry: 0,
    sleepy: 0,
  };
  const span = clamp(gap, 0, MAX_CATCH_UP_MS);
  const start = state.lastSeen;
  // The day factor reads only the local hour and minute: work it out once a minute.
  let minute = NaN;
  let day = 0;
  // Nothing bought or sold during a catch-up: the decor bonus stays as it is.
  const bonus = decorBonus(state);
  for (let done = 0; done < span;) {
    const length = Math.min(CATCH_UP_TICK_MS, span - done);
    const t = start + done;
    if (Math.floor(t / 60_000) !== minute) {
      minute = Math.floor(t / 60_000);
      day = dayFactor(t);
    }
    tickAtDay(state, length / 1000, t, day, bonus, undefined, report);
    done += length;
  }
  state.lastSeen += gap;
  world.day = dayFactor(state.lastSeen);
  for (const fish of state.fish) {
    const motion = world.motion.get(fish.id);
    if (motion) {
      motion.px = fish.x;
      motion.py = fish.y;
    }
  }
  report.waterAfter = state.water;
  report.algaeAfter = state.algae;
  report.hungry = state.fish.filter((f) => f.hunger < 0.3).length;
  report.sleepy = state.fish.filter(isExhausted).length;
  return report;
}
