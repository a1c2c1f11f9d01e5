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
  waterMoodTerm,
} from "./derived";
import { DayClock } from "./dayClock";
import {
  MAX_PEARLS,
  MAX_TOTAL_PEARLS,
  MAX_WASTE,
  newFish,
  type AquariumSave,
  type FishRecord,
} from "./save";
import type { AquariumEvent, FishMotion, Flake, GlitterPearl } from "./worldRecords";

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

/**
 * The live world as the ecology sees it: the day factor it keeps, the pools it empties or
 * fills, where the fish are drawn, the events it records and its own working space.
 */
export interface EcologyWorld {
  day: number;
  flakes: Flake[];
  glitters: GlitterPearl[];
  motion: Map<number, FishMotion>;
  events: AquariumEvent[];
  /** The working space of the once-a-second ecology tick. */
  ecology: Ecology;
}

const CATCH_UP_TICK_MS = 10_000;
export const MAX_CATCH_UP_MS = 604_800_000;
export const WASTE_PER_FLAKE = 0.15;
const PEARLS_PER_SECOND = 4 / 3600;
/** The span of fullness over which its shape ramps from 0 to 1, as smoothstep works it out. */
const FULL_RAMP = 0.5 - 0.05;
const SPECIES_INDEX = new Map(SPECIES.map((s, i) => [s.id, i]));

export function addWaste(state: AquariumSave, amount: number): void {
  state.waste = Math.min(MAX_WASTE, state.waste + amount);
}

/** Ticks whose mood targets a starved tank works out at a time. */
const STARVED_CHUNK = 1024;
/**
 * A starved fish at or below this mood stays at or below 0.45 (where earning starts) while
 * its target does: rounding moves a mood past its target by far less than the margin.
 */
const STARVED_TARGET_LIMIT = 0.45 - 1e-9;

/**
 * The working space of ecology ticks: the fish's levels as flat arrays, the per-species
 * tallies and the local clock, kept from run to run (the live tick uses the one on the
 * world). A catch-up runs sixty thousand ticks of 10 s: loops over typed arrays, touching
 * no fish record and allocating nothing, run fast even before the engine has compiled them
 * hot, and a tank whose fish have starved is carried through its ticks fish by fish.
 */
export class Ecology {
  private hunger = new Float64Array(64);
  private mood = new Float64Array(64);
  private growth = new Float64Array(64);
  /** Each fish's contentment in the last tick, for its glitter. */
  private content = new Float64Array(64);
  /** Each fish's species by its index in the species table (-1 for none). */
  private kinds = new Int32Array(64);
  private count = 0;
  private readonly counts = new Int32Array(SPECIES.length);
  private readonly ready = new Int32Array(SPECIES.length);
  private readonly parent = new Int32Array(SPECIES.length);
  private readonly order = new Int32Array(SPECIES.length);
  private readonly progress = new Float64Array(SPECIES.length);
  /** Whether the save holds a breeding progress for the species. */
  private readonly bred = new Uint8Array(SPECIES.length);
  private readonly targets = new Float64Array(STARVED_CHUNK);
  private readonly days = new DayClock();
  // The tank and the constants of the run's tick length.
  private water = 0;
  private waste = 0;
  private algae = 0;
  private pearls = 0;
  private totalPearls = 0;
  private reported = 0;
  private dt = 0;
  private wasteKeep = 1;
  private moodStep = 0;
  private growthStep = 0;
  private breedStep = 0;
  /** Pearls earned by the last fish part. */
  private earned = 0;
  /** Whether every fish of the last fish part was starving (fullness 0) at mood <= 0.45. */
  private starved = false;
  /** Whether the fish's load is as last summed (it changes only as fish grow or join). */
  private loadKnown = false;

  private room(count: number): void {
    if (count <= this.hunger.length) return;
    const grow = <T extends Float64Array | Int32Array>(old: T, make: (n: number) => T): T => {
      const grown = make(2 * count);
      grown.set(old);
      return grown;
    };
    this.hunger = grow(this.hunger, (n) => new Float64Array(n));
    this.mood = grow(this.mood, (n) => new Float64Array(n));
    this.growth = grow(this.growth, (n) => new Float64Array(n));
    this.content = grow(this.content, (n) => new Float64Array(n));
    this.kinds = grow(this.kinds, (n) => new Int32Array(n));
  }

  private add(fish: FishRecord): void {
    this.loadKnown = false;
    const index = this.count++;
    this.room(this.count);
    this.hunger[index] = fish.hunger;
    this.mood[index] = fish.mood;
    this.growth[index] = fish.growth;
    this.kinds[index] = SPECIES_INDEX.get(fish.species) ?? -1;
  }

  private take(state: AquariumSave, dt: number, report?: AbsenceReport): void {
    this.count = 0;
    this.loadKnown = false;
    for (const fish of state.fish) this.add(fish);
    for (let kind = 0; kind < SPECIES.length; kind++) {
      const stored = state.breed[SPECIES[kind]!.id];
      this.bred[kind] = stored === undefined ? 0 : 1;
      this.progress[kind] = stored ?? 0;
    }
    this.water = state.water;
    this.waste = state.waste;
    this.algae = state.algae;
    this.pearls = state.pearls;
    this.totalPearls = state.totalPearls;
    this.reported = report ? report.pearls : 0;
    this.dt = dt;
    this.wasteKeep = Math.exp(-dt / 28_800);
    this.moodStep = 1 - Math.exp(-dt / 1200);
    this.growthStep = dt / 28_800;
    this.breedStep = dt / 36_000;
  }

  private give(state: AquariumSave, report?: AbsenceReport): void {
    const list = state.fish;
    for (let i = 0; i < this.count; i++) {
      const fish = list[i]!;
      fish.hunger = this.hunger[i]!;
      fish.mood = this.mood[i]!;
      fish.growth = this.growth[i]!;
    }
    for (let kind = 0; kind < SPECIES.length; kind++) {
      if (this.bred[kind] === 1) state.breed[SPECIES[kind]!.id] = this.progress[kind]!;
    }
    state.water = this.water;
    state.waste = this.waste;
    state.algae = this.algae;
    state.pearls = this.pearls;
    state.totalPearls = this.totalPearls;
    if (report) report.pearls = this.reported;
  }

  /**
   * Runs ticks of dt seconds, the k-th at the time start + k x tickMs, with the decor bonus
   * given (nothing is bought during a run). With the world (one tick at a time) it records
   * events and forms glitter pearls; during a catch-up there is no world but a report.
   */
  run(
    state: AquariumSave,
    start: number,
    dt: number,
    ticks: number,
    tickMs: number,
    bonus: number,
    world?: EcologyWorld,
    report?: AbsenceReport,
  ): void {
    this.take(state, dt, report);
    let load = 0;
    // A tick whose fish part changed nothing but the pearls leaves the tank settled: a next
    // tick with the same day, water and algae would only earn the same pearls again.
    let settled = false;
    let lastDay = NaN;
    let lastWater = NaN;
    let lastAlgae = NaN;
    for (let k = 0; k < ticks; k++) {
      const t = start + k * tickMs;
      const day = this.days.at(t);
      if (world) world.day = day;
      if (!this.loadKnown) {
        load = this.load();
        this.loadKnown = true;
      }
      this.tankPart(dt, load);
      if (settled && day === lastDay && this.water === lastWater && this.algae === lastAlgae) {
        this.addPearls(this.earned);
        continue;
      }
      settled = !this.fishPart(state, dt, t, day, bonus, world, report);
      lastDay = day;
      lastWater = this.water;
      lastAlgae = this.algae;
      if (this.starved && !world && k + 1 < ticks) {
        const taken = this.starve(ticks - k - 1, bonus, load);
        k += taken;
        if (taken > 0) settled = false;
      }
    }
    this.give(state, report);
  }

  /** The fish's load on the water (it changes only as fish grow or join). */
  private load(): number {
    let load = 0;
    for (let i = 0; i < this.count; i++) load += 0.3 + 0.7 * this.growth[i]!;
    return load;
  }

  /** Water, waste and algae over one tick. */
  private tankPart(dt: number, load: number): void {
    // Math.max(0, ...) and Math.min(1, ...) written out, as in the fish part.
    const water = this.water - (dt * (0.004 + 0.0015 * load + 0.03 * this.waste)) / 3600;
    this.water = water > 0 ? water : water <= 0 ? 0 : water;
    this.waste *= this.wasteKeep;
    if (this.waste < 0.0001) this.waste = 0;
    const clear = 0.8 - this.water;
    const murk = clear > 0 ? clear : clear <= 0 ? 0 : clear;
    const algae = this.algae + (dt * (0.01 + 0.06 * murk)) / 3600;
    this.algae = algae < 1 ? algae : algae >= 1 ? 1 : algae;
  }

  private addPearls(earned: number): void {
    this.pearls = Math.min(MAX_PEARLS, this.pearls + earned);
    this.totalPearls = Math.min(MAX_TOTAL_PEARLS, this.totalPearls + earned);
    this.reported += earned;
  }

  /**
   * Hunger, mood, growth, pearls and breeding over one tick at the time t, after the tank
   * part. Returns false when it changed nothing but the pearls.
   */
  private fishPart(
    state: AquariumSave,
    dt: number,
    t: number,
    day: number,
    bonus: number,
    world?: EcologyWorld,
    report?: AbsenceReport,
  ): boolean {
    const { hunger, mood, growth, content, kinds, counts, ready, parent, order } = this;
    const n = this.count;
    const { moodStep, growthStep } = this;
    counts.fill(0);
    ready.fill(0);
    let ordered = 0;
    let changed = false;
    let starved = 0;
    const hungerLoss = (dt * (0.5 + 0.5 * day)) / 36_000;
    const dayHalf = 0.5 + 0.5 * day;
    const waterTerm = waterMoodTerm(this.water);
    const algae = this.algae;
    // The same shape of fullness sets both the mood a fish drifts to and how fast it
    // grows. It is 0 for every fish at or below 0.05 and 1 for every fish at or above 0.5,
    // which share their targets.
    const starvingTarget = moodTarget(0, waterTerm, bonus, algae);
    const fedTarget = moodTarget(1, waterTerm, bonus, algae);
    const algaeTerm = 0.1 * algae;
    let earned = 0;
    for (let i = 0; i < n; i++) {
      const wasFed = hunger[i]!;
      const wasMood = mood[i]!;
      // The clamps and ramps here are written out: every call costs in the engine's
      // first tiers, which run the first thousands of ticks of a catch-up.
      const less = wasFed - hungerLoss;
      const fed = less > 0 ? less : less <= 0 ? 0 : less;
      let full = 1;
      let target = fedTarget;
      if (fed <= 0.05) {
        full = 0;
        target = starvingTarget;
      } else if (!(fed >= 0.5)) {
        // smoothstep(0.05, 0.5, fed), which between the two needs no clamping.
        const r = (fed - 0.05) / FULL_RAMP;
        full = r * r * (3 - 2 * r);
        // moodTarget(full, waterTerm, bonus, algae).
        const sum = 0.1 + 0.45 * full + waterTerm + bonus - algaeTerm;
        target = sum > 1 ? 1 : sum > 0 ? sum : sum <= 0 ? 0 : sum;
      }
      const now = wasMood + (target - wasMood) * moodStep;
      if (fed !== wasFed || now !== wasMood) changed = true;
      hunger[i] = fed;
      mood[i] = now;
      let grown = growth[i]!;
      if (grown < 1) {
        const sum = grown + growthStep * (0.5 + 0.5 * full);
        const next = sum < 1 ? sum : sum >= 1 ? 1 : sum;
        if (next !== grown) {
          changed = true;
          this.loadKnown = false;
        }
        growth[i] = grown = next;
      }
      const kind = kinds[i]!;
      if (kind >= 0) counts[kind]!++;
      content[i] = 0;
      // An unhappy fish earns nothing (adding its zero would change nothing).
      if (now <= 0.45) {
        if (fed === 0) starved++;
        continue;
      }
      if (grown < 1) continue;
      // Above 0.45 the contentment is positive: only its cap can apply.
      const share = (now - 0.45) / 0.4;
      const c = share < 1 ? share : share >= 1 ? 1 : share;
      earned += PEARLS_PER_SECOND * c * dayHalf * dt;
      content[i] = c;
      if (kind >= 0 && now >= 0.7 && fed >= 0.4) {
        if (ready[kind]! === 0) {
          parent[kind] = i;
          order[ordered++] = kind;
        }
        ready[kind]!++;
      }
    }
    if (world && day > 0.3) {
      for (let i = 0; i < n; i++) {
        const c = content[i]!;
        if (c <= 0) continue;
        changed = true;
        glitterAt(world, state.fish[i]!, (dt * c * day) / 120);
      }
    }
    this.earned = earned;
    this.addPearls(earned);
    for (let o = 0; o < ordered; o++) {
      if (this.breed(state, order[o]!, t, world, report)) changed = true;
    }
    this.starved = starved === this.count;
    return changed;
  }

  /** A species' breeding over one tick; true when it changed anything. */
  private breed(
    state: AquariumSave,
    kind: number,
    t: number,
    world?: EcologyWorld,
    report?: AbsenceReport,
  ): boolean {
    if (this.ready[kind]! < 2) return false;
    const species = SPECIES[kind]!.id;
    const before = this.progress[kind]!;
    const after = Math.min(1, before + this.breedStep);
    let changed = after !== before || this.bred[kind] === 0;
    this.progress[kind] = after;
    if (this.bred[kind] === 0) {
      // A species' first progress joins the save's map now, in the order it came.
      this.bred[kind] = 1;
      state.breed[species] = after;
    }
    if (after < 1) return changed;
    const first = state.fish[this.parent[kind]!];
    if (!first || this.count > capacityOf(state) - 3 || this.counts[kind]! >= 4) return changed;
    changed = true;
    this.progress[kind] = 0;
    const baby = newFish(state.nextId++, species, first.x, first.y, t, 0);
    state.fish.push(baby);
    this.add(baby);
    this.counts[kind]!++;
    if (world) world.events.push({ type: "birth", fishId: baby.id });
    if (report) report.births++;
    return changed;
  }

  /**
   * A starved tank: every fish at fullness 0 and mood <= 0.45. Whatever the day, its ticks
   * keep every fullness at 0 and the pearls and breeding as they are; each fish's mood
   * drifts to the one target of the tick, and the water, waste and algae go their own way
   * (with adults only, the load stays as it is). So the tank is carried through its ticks
   * first and then each fish on its own, for as long as the targets stay low enough that no
   * fish can start to earn. Foul water and green glass (water 0, algae 1) fix the target
   * and the water and algae: then a young fish's growth goes on alone as well, and each
   * level stops once it no longer moves. Returns how many of the ticks left it took.
   */
  private starve(left: number, bonus: number, load: number): number {
    const { mood, growth, targets, moodStep } = this;
    const n = this.count;
    let done = 0;
    while (done < left && !(this.water === 0 && this.algae === 1)) {
      for (let i = 0; i < n; i++) if (growth[i]! < 1) return done;
      let chunk = 0;
      while (chunk < STARVED_CHUNK && done + chunk < left) {
        const water = this.water;
        const waste = this.waste;
        const algae = this.algae;
        this.tankPart(this.dt, load);
        const target = moodTarget(0, waterMoodTerm(this.water), bonus, this.algae);
        if (!(target <= STARVED_TARGET_LIMIT)) {
          this.water = water;
          this.waste = waste;
          this.algae = algae;
          break;
        }
        targets[chunk++] = target;
      }
      for (let i = 0; i < n; i++) mood[i] = driftMood(mood[i]!, targets, chunk, moodStep);
      done += chunk;
      if (chunk < STARVED_CHUNK && done < left) return done;
    }
    const rest = left - done;
    if (rest === 0) return done;
    const target = moodTarget(0, waterMoodTerm(0), bonus, 1);
    const growthGain = this.growthStep * (0.5 + 0.5 * 0);
    for (let i = 0; i < n; i++) {
      mood[i] = settleMood(mood[i]!, target, rest, moodStep);
      let grown = growth[i]!;
      for (let r = 0; r < rest && grown < 1; r++) grown = Math.min(1, grown + growthGain);
      growth[i] = grown;
    }
    let waste = this.waste;
    for (let r = 0; r < rest && waste !== 0; r++) {
      waste *= this.wasteKeep;
      if (waste < 0.0001) waste = 0;
    }
    this.waste = waste;
    return left;
  }
}

// The two loops a starved tank spends its time in, small so that they are compiled hot soon.

/** A mood after drifting to each of the targets in turn. */
function driftMood(mood: number, targets: Float64Array, count: number, step: number): number {
  let now = mood;
  for (let r = 0; r < count; r++) now += (targets[r]! - now) * step;
  return now;
}

/** A mood after drifting to one target for this many ticks (it stops once it no longer moves). */
function settleMood(mood: number, target: number, ticks: number, step: number): number {
  let now = mood;
  for (let r = 0; r < ticks; r++) {
    const next = now + (target - now) * step;
    if (next === now) break;
    now = next;
  }
  return now;
}

/** A contented fish glitters by day; at a full glitter a pearl forms at it, if the pool has one. */
function glitterAt(
  world: EcologyWorld,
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
 * One ecology tick of dt seconds at the time t. With the world it records events and
 * forms glitter pearls; during a catch-up there is no world but a report.
 */
export function ecologyTick(
  state: AquariumSave,
  dt: number,
  t: number,
  world?: EcologyWorld,
  report?: AbsenceReport,
): void {
  const ecology = world?.ecology ?? new Ecology();
  ecology.run(state, t, dt, 1, 0, decorBonus(state), world, report);
}

/** Catches up a gap (ms) in 10-second ecology ticks, at most seven days of it. */
export function catchUp(
  game: { state: AquariumSave; world: EcologyWorld },
  gap: number,
): AbsenceReport {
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
  // Whole ticks of 10 s, then a shorter one for what is left.
  let whole = Math.floor(span / CATCH_UP_TICK_MS);
  if (whole * CATCH_UP_TICK_MS > span) whole--;
  const rest = span - whole * CATCH_UP_TICK_MS;
  const ecology = new Ecology();
  // Nothing bought or sold during a catch-up: the decor bonus stays as it is.
  const bonus = decorBonus(state);
  ecology.run(
    state,
    start,
    CATCH_UP_TICK_MS / 1000,
    whole,
    CATCH_UP_TICK_MS,
    bonus,
    undefined,
    report,
  );
  if (rest > 0) {
    const at = start + whole * CATCH_UP_TICK_MS;
    ecology.run(state, at, rest / 1000, 1, 0, bonus, undefined, report);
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
