// The stored form of a tank, and the repair that turns any stored value into a sound one.
import { itemOf, speciesOf, STARTER_BACKGROUND, STARTER_FISH, STARTER_ITEMS } from "./catalogue";

export interface FishRecord {
  id: number;
  species: string;
  name: string;
  born: number;
  hunger: number;
  mood: number;
  growth: number;
  x: number;
  y: number;
  vx: number;
  vy: number;
  glitter: number;
}

export interface AquariumSave {
  version: 1;
  lastSeen: number;
  created: number;
  pearls: number;
  totalPearls: number;
  water: number;
  algae: number;
  waste: number;
  fish: FishRecord[];
  nextId: number;
  items: string[];
  background: string;
  tank: number;
  breed: Record<string, number>;
}

export const MAX_STORED_FISH = 40;
export const MAX_NAME = 24;
export const MAX_PEARLS = 1_000_000_000;
export const MAX_TOTAL_PEARLS = 1_000_000_000_000;
export const MAX_WASTE = 1000;
// The largest stored next id that is taken as it stands; a fish keeps a larger id of its own.
const MAX_NEXT_ID = 1_000_000_000;

export function newFish(
  id: number,
  species: string,
  x: number,
  y: number,
  born: number,
  growth: number,
): FishRecord {
  return {
    id,
    species,
    name: "",
    born,
    hunger: 0.8,
    mood: 0.8,
    growth,
    x,
    y,
    vx: 0,
    vy: 0,
    glitter: 0,
  };
}

export function newAquariumSave(now: number): AquariumSave {
  return {
    version: 1,
    lastSeen: now,
    created: now,
    pearls: 0,
    totalPearls: 0,
    water: 1,
    algae: 0,
    waste: 0,
    fish: STARTER_FISH.map((species, i) =>
      newFish(i + 1, species, 200 + 160 * i, 200 + 120 * (i % 2), now, 1),
    ),
    nextId: STARTER_FISH.length + 1,
    items: [...STARTER_ITEMS],
    background: STARTER_BACKGROUND,
    tank: 0,
    breed: {},
  };
}

type Stored = Record<string, unknown>;

function isRecord(value: unknown): value is Stored {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** A finite stored number clamped into its range, else the default (text never counts). */
function num(value: unknown, lo: number, hi: number, fallback: number): number {
  return typeof value === "number" && Number.isFinite(value)
    ? Math.max(lo, Math.min(hi, value))
    : fallback;
}

function own(record: Stored, key: string): unknown {
  return Object.prototype.hasOwnProperty.call(record, key) ? record[key] : undefined;
}

function repairFish(stored: unknown[], now: number): { fish: FishRecord[]; pending: FishRecord[] } {
  const fish: FishRecord[] = [];
  const pending: FishRecord[] = [];
  const ids = new Set<number>();
  for (const entry of stored) {
    if (fish.length >= MAX_STORED_FISH) break;
    if (!isRecord(entry)) continue;
    const species = own(entry, "species");
    if (typeof species !== "string" || !speciesOf(species)) continue;
    const rawId = own(entry, "id");
    // Any whole id above 0 is kept, as long as counting up from it is still exact.
    const keepsId =
      typeof rawId === "number" && Number.isSafeInteger(rawId) && rawId > 0 && !ids.has(rawId);
    const name = own(entry, "name");
    const record: FishRecord = {
      id: keepsId ? rawId : 0,
      species,
      name: typeof name === "string" ? name.slice(0, MAX_NAME) : "",
      born: num(own(entry, "born"), 0, now, now),
      hunger: num(own(entry, "hunger"), 0, 1, 0.6),
      mood: num(own(entry, "mood"), 0, 1, 0.6),
      growth: num(own(entry, "growth"), 0, 1, 1),
      x: num(own(entry, "x"), -10_000, 10_000, 300),
      y: num(own(entry, "y"), -10_000, 10_000, 300),
      vx: num(own(entry, "vx"), -500, 500, 0),
      vy: num(own(entry, "vy"), -500, 500, 0),
      glitter: num(own(entry, "glitter"), 0, 1, 0),
    };
    if (keepsId) ids.add(rawId);
    else pending.push(record);
    fish.push(record);
  }
  return { fish, pending };
}

function repairItems(stored: unknown): string[] {
  const items = [...STARTER_ITEMS];
  if (!Array.isArray(stored)) return items;
  for (const entry of stored) {
    if (typeof entry !== "string") continue;
    const item = itemOf(entry);
    if (item && item.kind !== "tank" && !items.includes(entry)) items.push(entry);
  }
  return items;
}

function repairBreed(stored: unknown): Record<string, number> {
  const breed: Record<string, number> = {};
  if (!isRecord(stored)) return breed;
  for (const key of Object.keys(stored)) {
    if (speciesOf(key)) breed[key] = num(stored[key], 0, 1, 0);
  }
  return breed;
}

function repair(value: unknown, now: number): AquariumSave {
  let parsed = value;
  if (typeof value === "string") parsed = JSON.parse(value);
  if (!isRecord(parsed)) return newAquariumSave(now);
  const lastSeen = own(parsed, "lastSeen");
  const storedFish = own(parsed, "fish");
  if (own(parsed, "version") !== 1) return newAquariumSave(now);
  if (typeof lastSeen !== "number" || !Number.isFinite(lastSeen) || lastSeen <= 0)
    return newAquariumSave(now);
  if (!Array.isArray(storedFish)) return newAquariumSave(now);

  const { fish, pending } = repairFish(storedFish, now);
  if (fish.length === 0) return newAquariumSave(now);
  const largestId = fish.reduce((max, f) => Math.max(max, f.id), 0);
  let nextId = Math.max(largestId + 1, Math.round(num(own(parsed, "nextId"), 1, MAX_NEXT_ID, 1)));
  for (const record of pending) record.id = nextId++;

  const items = repairItems(own(parsed, "items"));
  const storedBackground = own(parsed, "background");
  const background =
    typeof storedBackground === "string" &&
    items.includes(storedBackground) &&
    itemOf(storedBackground)?.kind === "background"
      ? storedBackground
      : STARTER_BACKGROUND;

  return {
    version: 1,
    lastSeen: Math.min(lastSeen, now),
    created: num(own(parsed, "created"), 0, now, now),
    pearls: num(own(parsed, "pearls"), 0, MAX_PEARLS, 0),
    totalPearls: num(own(parsed, "totalPearls"), 0, MAX_TOTAL_PEARLS, 0),
    water: num(own(parsed, "water"), 0, 1, 1),
    algae: num(own(parsed, "algae"), 0, 1, 0),
    waste: num(own(parsed, "waste"), 0, MAX_WASTE, 0),
    fish,
    nextId,
    items,
    background,
    tank: Math.round(num(own(parsed, "tank"), 0, 3, 0)),
    breed: repairBreed(own(parsed, "breed")),
  };
}

/** Any stored value (object, JSON text, null, anything) as a sound save; never throws. */
export function loadAquariumSave(value: unknown, now: number): AquariumSave {
  try {
    return repair(value, now);
  } catch {
    return newAquariumSave(now);
  }
}
