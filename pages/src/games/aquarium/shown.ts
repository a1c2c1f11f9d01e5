// The values the view shows, read from the game at most a few times a second.
import { capacityOf, isExhausted, tankLevel } from "./derived";
import type { AbsenceReport } from "./ecology";
import type { FishRecord } from "./save";
import type { AquariumGame } from "./world";

export type FishStatus =
  "statusSleepy" | "statusNight" | "statusHungry" | "statusHappy" | "statusOk";

export interface FishRow extends Pick<
  FishRecord,
  "id" | "species" | "name" | "born" | "hunger" | "mood" | "growth"
> {
  status: FishStatus;
}

export interface Shown {
  pearls: number;
  totalPearls: number;
  water: number;
  algae: number;
  waste: number;
  day: number;
  fishCount: number;
  capacity: number;
  tank: number;
  items: string[];
  background: string;
  now: number;
  perSpecies: Record<string, number>;
  fish: FishRow[];
}

export function fishStatus(fish: FishRecord, day: number): FishStatus {
  if (isExhausted(fish)) return "statusSleepy";
  if (day < 0.25) return "statusNight";
  if (fish.hunger < 0.3) return "statusHungry";
  if (fish.mood > 0.7) return "statusHappy";
  return "statusOk";
}

export function timeOfDayKey(day: number, now: number): string {
  if (day >= 1) return "timeDay";
  if (day <= 0) return "timeNight";
  return new Date(now).getHours() < 12 ? "timeDawn" : "timeDusk";
}

export function wasteKey(waste: number): string {
  return waste < 0.3 ? "wasteNone" : waste < 1.5 ? "wasteSome" : "wasteMany";
}

/** The lines of the card after an absence, as text keys with their parameters. */
export function absenceLines(report: AbsenceReport): [string, Record<string, number>][] {
  const lines: [string, Record<string, number>][] = [];
  const pearls = Math.floor(report.pearls);
  if (pearls >= 1) lines.push(["awayPearls", { n: pearls }]);
  if (report.births === 1) lines.push(["awayOneBirth", {}]);
  else if (report.births > 1) lines.push(["awayBirths", { n: report.births }]);
  if (report.sleepy > 0) lines.push(["awaySleepy", {}]);
  else if (report.hungry > 0) lines.push(["awayHungry", {}]);
  if (report.waterAfter < 0.5) lines.push(["awayWater", {}]);
  if (report.algaeAfter > 0.3) lines.push(["awayAlgae", {}]);
  const calm =
    report.pearls < 1 &&
    report.births === 0 &&
    report.hungry === 0 &&
    report.waterAfter >= 0.5 &&
    report.algaeAfter <= 0.3;
  if (calm) lines.push(["awayCalm", {}]);
  return lines;
}

export function readShown(game: AquariumGame, now: number, detailed: boolean): Shown {
  const { state, world } = game;
  const perSpecies: Record<string, number> = {};
  const fish: FishRow[] = [];
  if (detailed) {
    for (const f of state.fish) {
      perSpecies[f.species] = (perSpecies[f.species] ?? 0) + 1;
      fish.push({
        id: f.id,
        species: f.species,
        name: f.name,
        born: f.born,
        hunger: f.hunger,
        mood: f.mood,
        growth: f.growth,
        status: fishStatus(f, world.day),
      });
    }
  }
  return {
    pearls: Math.floor(state.pearls),
    totalPearls: Math.floor(state.totalPearls),
    water: state.water,
    algae: state.algae,
    waste: state.waste,
    day: world.day,
    fishCount: state.fish.length,
    capacity: capacityOf(state),
    tank: tankLevel(state),
    items: [...state.items],
    background: state.background,
    now,
    perSpecies,
    fish,
  };
}
