// The stored game: its shape, a new game, and the check that a stored value
// can be trusted. A value that fails any check is replaced by a new game.
import { BAG_SIZE, MAX_WAVE, SLOT_BASES } from "./content";

export interface IdleWarItem {
  id: number;
  slot: number;
  base: number;
  rarity: number;
  wave: number;
  dmg: number;
  hp: number;
  aspd: number;
  red: number;
  crit: number;
  critDmg: number;
  gold: number;
}

export interface IdleWarLife {
  kills: number;
  bosses: number;
  deaths: number;
  goldEarned: number;
  itemsFound: number;
  playTime: number;
  bestWave: number;
}

export interface IdleWarSave {
  version: 1;
  seed: number;
  rng: number;
  lastSeen: number;
  time: number;
  name: string;
  level: number;
  xp: number;
  hp: number;
  gold: number;
  wave: number;
  maxWave: number;
  kills: number;
  farm: number;
  phase: number;
  phaseT: number;
  heroAtkT: number;
  bossT: number;
  mKind: number;
  mHp: number;
  mMaxHp: number;
  mDmg: number;
  mAtkT: number;
  upgrades: number[];
  equipped: (IdleWarItem | null)[];
  locked: boolean[];
  bag: IdleWarItem[];
  nextItemId: number;
  skillCd: number[];
  skillActive: number[];
  skillPower: number[];
  shield: number;
  marks: number;
  perks: number[];
  prestiges: number;
  life: IdleWarLife;
}

const BIG = 1e300;
const MAX_ID = Number.MAX_SAFE_INTEGER;
export const MAX_NAME = 40;

export function newIdleWarSave(seed: number, now: number): IdleWarSave {
  const unsigned = seed >>> 0;
  return {
    version: 1,
    seed: unsigned,
    rng: unsigned | 0,
    lastSeen: now,
    time: 0,
    name: "",
    level: 1,
    xp: 0,
    hp: 50,
    gold: 0,
    wave: 1,
    maxWave: 1,
    kills: 0,
    farm: 0,
    phase: 0,
    phaseT: 1,
    heroAtkT: 0,
    bossT: 0,
    mKind: 0,
    mHp: 0,
    mMaxHp: 1,
    mDmg: 0,
    mAtkT: 0,
    upgrades: [0, 0, 0, 0, 0, 0],
    equipped: [null, null, null],
    locked: [false, false, false],
    bag: [],
    nextItemId: 1,
    skillCd: [0, 0, 0],
    skillActive: [0, 0, 0],
    skillPower: [1, 1, 1],
    shield: 0,
    marks: 0,
    perks: [0, 0, 0, 0, 0],
    prestiges: 0,
    life: {
      kills: 0,
      bosses: 0,
      deaths: 0,
      goldEarned: 0,
      itemsFound: 0,
      playTime: 0,
      bestWave: 1,
    },
  };
}

/** Thrown inside the check; never leaves this module. */
class Invalid extends Error {}

type Obj = Record<string, unknown>;

function isObject(v: unknown): v is Obj {
  return typeof v === "object" && v !== null && !Array.isArray(v);
}

function field(o: Obj, key: string): unknown {
  return Object.hasOwn(o, key) ? o[key] : undefined;
}

function num(o: Obj, key: string, min: number, max: number): number {
  const v = field(o, key);
  if (typeof v !== "number" || !Number.isFinite(v) || v < min || v > max) throw new Invalid(key);
  return v;
}

function int(o: Obj, key: string, min: number, max: number): number {
  const v = num(o, key, min, max);
  if (!Number.isInteger(v)) throw new Invalid(key);
  return v;
}

function list(o: Obj, key: string, length: number | null, most = Infinity): unknown[] {
  const v = field(o, key);
  if (!Array.isArray(v)) throw new Invalid(key);
  if (length !== null && v.length !== length) throw new Invalid(key);
  if (v.length > most) throw new Invalid(key);
  return v;
}

function numbers(o: Obj, key: string, length: number, min: number, max: number, whole: boolean) {
  return list(o, key, length).map((v, i) => (whole ? int : num)({ [i]: v }, String(i), min, max));
}

function item(v: unknown): IdleWarItem {
  if (!isObject(v)) throw new Invalid("item");
  const slot = int(v, "slot", 0, 2);
  return {
    id: int(v, "id", 0, MAX_ID),
    slot,
    base: int(v, "base", 0, (SLOT_BASES[slot] ?? 1) - 1),
    rarity: int(v, "rarity", 0, 2),
    wave: int(v, "wave", 1, MAX_WAVE),
    dmg: num(v, "dmg", 0, BIG),
    hp: num(v, "hp", 0, BIG),
    aspd: num(v, "aspd", 0, 10),
    red: num(v, "red", 0, 0.9),
    crit: num(v, "crit", 0, 1),
    critDmg: num(v, "critDmg", 0, 100),
    gold: num(v, "gold", 0, 100),
  };
}

function check(o: Obj): IdleWarSave {
  if (field(o, "version") !== 1) throw new Invalid("version");
  const name = field(o, "name");
  if (typeof name !== "string" || Array.from(name).length > MAX_NAME) throw new Invalid("name");
  const equipped = list(o, "equipped", 3).map((v, slot) => {
    if (v === null) return null;
    const it = item(v);
    if (it.slot !== slot) throw new Invalid("equipped");
    return it;
  });
  const locked = list(o, "locked", 3).map((v) => {
    if (typeof v !== "boolean") throw new Invalid("locked");
    return v;
  });
  const bag = list(o, "bag", null, BAG_SIZE).map(item);
  const lifeValue = field(o, "life");
  if (!isObject(lifeValue)) throw new Invalid("life");
  const life: IdleWarLife = {
    kills: num(lifeValue, "kills", 0, BIG),
    bosses: num(lifeValue, "bosses", 0, BIG),
    deaths: num(lifeValue, "deaths", 0, BIG),
    goldEarned: num(lifeValue, "goldEarned", 0, BIG),
    itemsFound: num(lifeValue, "itemsFound", 0, BIG),
    playTime: num(lifeValue, "playTime", 0, BIG),
    bestWave: int(lifeValue, "bestWave", 1, MAX_WAVE),
  };
  // Item ids name the items for every gear operation, so they must be unique.
  const ids = new Set<number>();
  for (const it of [...equipped, ...bag]) {
    if (it === null) continue;
    if (ids.has(it.id)) throw new Invalid("id");
    ids.add(it.id);
  }
  const save: IdleWarSave = {
    version: 1,
    seed: int(o, "seed", 0, 4294967295),
    rng: int(o, "rng", -2147483648, 4294967295) | 0,
    lastSeen: num(o, "lastSeen", 0, 1e15),
    time: num(o, "time", 0, BIG),
    name,
    level: int(o, "level", 1, 1_000_000),
    xp: num(o, "xp", 0, BIG),
    hp: num(o, "hp", -BIG, BIG),
    gold: num(o, "gold", 0, BIG),
    wave: int(o, "wave", 1, MAX_WAVE),
    maxWave: int(o, "maxWave", 1, MAX_WAVE),
    kills: int(o, "kills", 0, 1000),
    farm: int(o, "farm", 0, MAX_WAVE),
    phase: int(o, "phase", 0, 2),
    phaseT: num(o, "phaseT", -10, 1000),
    heroAtkT: num(o, "heroAtkT", -100, 100),
    bossT: num(o, "bossT", -100, 1000),
    mKind: int(o, "mKind", -1, 2),
    mHp: num(o, "mHp", -BIG, BIG),
    mMaxHp: num(o, "mMaxHp", 0, BIG),
    mDmg: num(o, "mDmg", 0, BIG),
    mAtkT: num(o, "mAtkT", -100, 100),
    upgrades: numbers(o, "upgrades", 6, 0, 1_000_000, true),
    equipped,
    locked,
    bag,
    nextItemId: int(o, "nextItemId", 1, MAX_ID),
    skillCd: numbers(o, "skillCd", 3, 0, 1000, false),
    skillActive: numbers(o, "skillActive", 3, 0, 1000, false),
    skillPower: numbers(o, "skillPower", 3, 0, 10, false),
    shield: num(o, "shield", 0, BIG),
    marks: int(o, "marks", 0, BIG),
    perks: numbers(o, "perks", 5, 0, 1_000_000, true),
    prestiges: int(o, "prestiges", 0, 1_000_000_000),
    life,
  };
  save.maxWave = Math.max(save.maxWave, save.wave);
  save.life.bestWave = Math.max(save.life.bestWave, save.maxWave);
  // A new item must never take the id of one already held.
  for (const id of ids) if (id >= save.nextItemId) save.nextItemId = Math.min(MAX_ID, id + 1);
  return save;
}

/**
 * The stored value (object or JSON text) as a save, or a new game for the seed
 * and now when it cannot be trusted in every field. The result is always a
 * fresh object built from the checked fields alone.
 */
export function loadIdleWarSave(
  value: unknown,
  seed: number,
  now: number,
): { save: IdleWarSave; fresh: boolean } {
  try {
    const parsed: unknown = typeof value === "string" ? JSON.parse(value) : value;
    if (!isObject(parsed)) throw new Invalid("value");
    return { save: check(parsed), fresh: false };
  } catch {
    return { save: newIdleWarSave(seed, now), fresh: true };
  }
}
