// Values derived from the save that the simulation, the renderer and the view share.
import { itemOf, speciesOf, TANKS } from "./catalogue";
import type { AquariumSave, FishRecord } from "./save";

export function clamp(value: number, lo: number, hi: number): number {
  return Math.max(lo, Math.min(hi, value));
}

export function smoothstep(a: number, b: number, x: number): number {
  const r = clamp((x - a) / (b - a), 0, 1);
  return r * r * (3 - 2 * r);
}

/** The top of the sand, in world units. */
export function floorLine(h: number): number {
  return h - 62;
}

export function tankLevel(save: AquariumSave): number {
  return Number.isFinite(save.tank) ? clamp(Math.trunc(save.tank), 0, 3) : 0;
}

export function capacityOf(save: AquariumSave): number {
  return TANKS[tankLevel(save)]?.capacity ?? 8;
}

/** About the fish's drawn length in world units. */
export function fishSize(fish: FishRecord): number {
  return (speciesOf(fish.species)?.size ?? 30) * 1.3 * (0.45 + 0.55 * fish.growth);
}

/** An exhausted fish sleeps on the bottom. */
export function isExhausted(fish: FishRecord): boolean {
  return fish.mood < 0.25 || fish.hunger < 0.08;
}

export function decorBonus(save: AquariumSave): number {
  let owned = 0;
  for (const id of save.items) {
    const kind = itemOf(id)?.kind;
    if (kind === "plant" || kind === "decor") owned++;
  }
  return Math.min(0.12, 0.02 * owned);
}

/** What clean water adds to the mood a fish drifts towards. */
export function waterMoodTerm(water: number): number {
  return 0.3 * smoothstep(0.2, 0.8, water);
}

/** The mood a fish drifts towards, from the shape of its fullness and the tank's state. */
export function moodTarget(full: number, waterTerm: number, bonus: number, algae: number): number {
  return clamp(0.1 + 0.45 * full + waterTerm + bonus - 0.1 * algae, 0, 1);
}

/** 1 at full day, 0 at night, ramps at dawn (6-8) and dusk (20-22) by the local clock. */
export function dayFactor(time: number): number {
  const date = new Date(time);
  return dayAtLocalTime(date.getHours(), date.getMinutes());
}

/** The day factor at a local hour (0-23) and minute (0-59). */
export function dayAtLocalTime(hours: number, minutes: number): number {
  const h = hours + minutes / 60;
  if (h >= 8 && h < 20) return 1;
  if (h >= 22 || h < 6) return 0;
  if (h < 8) return (h - 6) / 2;
  return 1 - (h - 20) / 2;
}
