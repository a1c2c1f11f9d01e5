// The slow side of the tank: the ecology tick (water, waste, algae, hunger, mood, growth,
// pearls and breeding) and the catch-up of a long absence in 10-second ticks.
import { SPECIES } from "./catalogue";
import {
  capacityOf,
  clamp,
  dayFactor,
  decorBonus,
  isExhausted,
  moodTarget,
  smoothstep,
  waterMoodTerm,
} from "./derived";
import { MAX_PEARLS, MAX_TOTAL_PEARLS, MAX_WASTE, newFish, type AquariumSave } from "./save";
import type { AquariumGame, AquariumWorld } from "./world";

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

const CATCH_UP_TICK_MS = 10_000;
export const MAX_CATCH_UP_MS = 604_800_000;
export const WASTE_PER_FLAKE = 0.15;
const PEARLS_PER_SECOND = 4 / 3600;
const SPECIES_INDEX = new Map(SPECIES.map((s, i) => [s.id, i]));

export function addWaste(state: AquariumSave, amount: number): void {
  state.waste = Math.min(MAX_WASTE, state.waste + amount);
}

/**
 * The working space of ecology ticks, kept from tick to tick so that a tick allocates
 * nothing: per-species tallies, each fish's species by list position, and the constants
 * that depend only on the tick's length (a catch-up runs sixty thousand ticks of 10 s).
 */
export class Ecology {
  private readonly counts = new Int32Array(SPECIES.length);
  private readonly ready = new Int32Array(SPECIES.length);
  private readonly parent = new Int32Array(SPECIES.length);
  private readonly order = new Int32Array(SPECIES.length);
  private kinds = new Int32Array(64);
  /** How many fish at the head of the list have their species in `kinds`. */
  private known = 0;
  private dt = NaN;
  private wasteKeep = 1;
  private moodStep = 0;
  private growthStep = 0;
  private breedStep = 0;
  /** The fish's load on the water, as the last tank part summed it. */
  load = 0;
  /** Pearls earned by the last fish part. */
  earned = 0;

  /** Forgets the fish list, which may have changed since the last tick. */
  forgetFish(): void {
    this.known = 0;
  }

  private lengthConstants(dt: number): void {
    if (dt === this.dt) return;
    this.dt = dt;
    this.wasteKeep = Math.exp(-dt / 28_800);
    this.moodStep = 1 - Math.exp(-dt / 1200);
    this.growthStep = dt / 28_800;
    this.breedStep = dt / 36_000;
  }

  private kindAt(state: AquariumSave, index: number): number {
    if (index < this.known) return this.kinds[index]!;
    const kind = SPECIES_INDEX.get(state.fish[index]!.species) ?? -1;
    if (index === this.known) {
      if (index === this.kinds.length) {
        const grown = new Int32Array(2 * index);
        grown.set(this.kinds);
        this.kinds = grown;
      }
      this.kinds[index] = kind;
      this.known++;
    }
    return kind;
  }

  /** Sums the fish's load on the water (it changes only as fish grow or join). */
  sumLoad(state: AquariumSave): void {
    let load = 0;
    for (const fish of state.fish) load += 0.3 + 0.7 * fish.growth;
    this.load = load;
  }

  /** The waste over this many ticks of the last length, as the tank part would decay it. */
  decayWaste(state: AquariumSave, ticks: number): void {
    for (let i = 0; i < ticks && state.waste !== 0; i++) {
      state.waste *= this.wasteKeep;
      if (state.waste < 0.0001) state.waste = 0;
    }
  }

  /** Water, waste and algae over dt seconds, with the load last summed. */
  tankPart(state: AquariumSave, dt: number): void {
    this.lengthConstants(dt);
    state.water = Math.max(
      0,
      state.water - (dt * (0.004 + 0.0015 * this.load + 0.03 * state.waste)) / 3600,
    );
    state.waste *= this.wasteKeep;
    if (state.waste < 0.0001) state.waste = 0;
    state.algae = Math.min(
      1,
      state.algae + (dt * (0.01 + 0.06 * Math.max(0, 0.8 - state.water))) / 3600,
    );
  }

  /**
   * Hunger, mood, growth, pearls and breeding over dt seconds at the time t, after the tank
   * part. Returns false when it changed nothing but the pearls: the same part again, with the
   * same length, day, water and algae, would then only earn the same pearls once more.
   */
  fishPart(
    state: AquariumSave,
    dt: number,
    t: number,
    day: number,
    bonus: number,
    world?: AquariumWorld,
    report?: AbsenceReport,
  ): boolean {
    const { counts, ready, parent, order } = this;
    counts.fill(0);
    ready.fill(0);
    let ordered = 0;
    let changed = false;
    const hungerLoss = (dt * (0.5 + 0.5 * day)) / 36_000;
    const dayHalf = 0.5 + 0.5 * day;
    const waterTerm = waterMoodTerm(state.water);
    const algae = state.algae;
    const starvingTarget = moodTarget(0, waterTerm, bonus, algae);
    const moodStep = this.moodStep;
    const growthStep = this.growthStep;
    let earned = 0;
    const list = state.fish;
    const fishBefore = list.length;
    for (let i = 0; i < fishBefore; i++) {
      const fish = list[i];
      if (!fish) continue;
      const hunger = Math.max(0, fish.hunger - hungerLoss);
      // The same shape of fullness sets both the mood the fish drifts to and how fast it grows.
      // It is 0 for every fish at or below 0.05, which all drift to the same mood.
      const starving = hunger <= 0.05;
      const full = starving ? 0 : smoothstep(0.05, 0.5, hunger);
      const target = starving ? starvingTarget : moodTarget(full, waterTerm, bonus, algae);
      const mood = fish.mood + (target - fish.mood) * moodStep;
      if (hunger !== fish.hunger || mood !== fish.mood) changed = true;
      fish.hunger = hunger;
      fish.mood = mood;
      if (fish.growth < 1) {
        const growth = Math.min(1, fish.growth + growthStep * (0.5 + 0.5 * full));
        if (growth !== fish.growth) changed = true;
        fish.growth = growth;
      }
      const kind = this.kindAt(state, i);
      if (kind >= 0) counts[kind]!++;
      if (fish.growth < 1) continue;
      // An unhappy fish earns nothing (adding its zero would change nothing).
      if (mood <= 0.45) continue;
      const c = clamp((mood - 0.45) / 0.4, 0, 1);
      earned += PEARLS_PER_SECOND * c * dayHalf * dt;
      if (world && c > 0 && day > 0.3) {
        changed = true;
        glitterAt(world, fish, (dt * c * day) / 120);
      }
      if (kind >= 0 && mood >= 0.7 && hunger >= 0.4) {
        if (ready[kind]! === 0) {
          parent[kind] = i;
          order[ordered++] = kind;
        }
        ready[kind]!++;
      }
    }
    this.earned = earned;
    addPearls(state, earned, report);

    const capacity = capacityOf(state);
    for (let o = 0; o < ordered; o++) {
      const kind = order[o]!;
      if (ready[kind]! < 2) continue;
      const species = SPECIES[kind]!.id;
      const before = state.breed[species];
      const progress = Math.min(1, (before ?? 0) + this.breedStep);
      if (progress !== before) changed = true;
      state.breed[species] = progress;
      if (progress < 1) continue;
      const first = list[parent[kind]!];
      if (!first || list.length > capacity - 3 || counts[kind]! >= 4) continue;
      changed = true;
      state.breed[species] = 0;
      const baby = newFish(state.nextId++, species, first.x, first.y, t, 0);
      list.push(baby);
      counts[kind]!++;
      if (world) world.events.push({ type: "birth", fishId: baby.id });
      if (report) report.births++;
    }
    return changed;
  }
}

function addPearls(state: AquariumSave, earned: number, report?: AbsenceReport): void {
  state.pearls = Math.min(MAX_PEARLS, state.pearls + earned);
  state.totalPearls = Math.min(MAX_TOTAL_PEARLS, state.totalPearls + earned);
  if (report) report.pearls += earned;
}

/** A contented fish glitters by day; at a full glitter a pearl forms at it, if the pool has one. */
function glitterAt(
  world: AquariumWorld,
  fish: { x: number; y: number; glitter: number },
  amount: number,
): void {
  fish.glitter += amount;
  if (fish.glitter < 1) return;
  fish.glitter -= 1;
  const pearl = world.glitters.find((g) => !g.active);
  if (!pearl) return;
  pearl.active = true;
  pearl.x = pearl.px = fish.x;
  pearl.y = pearl.py = fish.y;
  pearl.age = 0;
  pearl.value = 2;
  world.events.push({ type: "glitter" });
}

/**
 * A spent tank: foul water, green glass, every fish starving and too unhappy to earn. Its
 * ticks, whatever the day, keep the water at 0 and the algae at 1 (both move only the other
 * way), every fullness at 0, every mood where it settled (the mood target reads neither the
 * day nor the time) and the pearls as they are; only the waste still decays.
 */
function isSpent(state: AquariumSave, earned: number): boolean {
  if (earned !== 0 || state.water !== 0 || state.algae !== 1) return false;
  for (const fish of state.fish) if (fish.hunger !== 0 || !(fish.mood <= 0.45)) return false;
  return true;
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
  const ecology = world?.ecology ?? new Ecology();
  ecology.forgetFish();
  const day = dayFactor(t);
  if (world) world.day = day;
  ecology.sumLoad(state);
  ecology.tankPart(state, dt);
  ecology.fishPart(state, dt, t, day, decorBonus(state), world, report);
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
  const ecology = new Ecology();
  // The day factor reads only the local hour and minute: work it out once a minute.
  let minute = NaN;
  let day = 0;
  // Nothing bought or sold during a catch-up: the decor bonus stays as it is.
  const bonus = decorBonus(state);
  // A neglected tank settles within a day or two: hungry fish, foul water, green glass, and
  // moods that have stopped moving. From then on a tick of the same length and day only
  // earns the pearls the last one earned, so it is not worked out again.
  let settled = false;
  let lastDt = NaN;
  let lastDay = NaN;
  let lastWater = NaN;
  let lastAlgae = NaN;
  for (let done = 0; done < span;) {
    const length = Math.min(CATCH_UP_TICK_MS, span - done);
    const t = start + done;
    done += length;
    if (Math.floor(t / 60_000) !== minute) {
      minute = Math.floor(t / 60_000);
      day = dayFactor(t);
    }
    const dt = length / 1000;
    if (!settled) ecology.sumLoad(state);
    ecology.tankPart(state, dt);
    if (
      settled &&
      dt === lastDt &&
      day === lastDay &&
      state.water === lastWater &&
      state.algae === lastAlgae
    ) {
      addPearls(state, ecology.earned, report);
      continue;
    }
    settled = !ecology.fishPart(state, dt, t, day, bonus, undefined, report);
    lastDt = dt;
    lastDay = day;
    lastWater = state.water;
    lastAlgae = state.algae;
    if (settled && isSpent(state, ecology.earned)) {
      // Nothing but the waste can move in the whole ticks left: the last, shorter tick (if
      // any) is worked out in full, since its length changes the mood step.
      const whole = Math.floor((span - done) / CATCH_UP_TICK_MS);
      ecology.decayWaste(state, whole);
      done += whole * CATCH_UP_TICK_MS;
      settled = false;
    }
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
