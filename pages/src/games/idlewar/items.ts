// Gear: rolling a dropped item, comparing items, and what an item sells for.
import {
  EPIC,
  RARITY_POWER,
  RARITY_SELL,
  SLOT_ARMOUR,
  SLOT_BASES,
  SLOT_WEAPON,
  capped,
  goldBase,
} from "./content";
import type { IdleWarItem } from "./save";

/** How an item ranks against others of its slot. */
export function itemScore(it: IdleWarItem): number {
  if (it.slot === SLOT_WEAPON) return it.dmg * (1 + it.aspd);
  if (it.slot === SLOT_ARMOUR) return it.hp / (1 - it.red);
  return 250 * it.crit + 40 * it.critDmg + 60 * it.gold;
}

/** Whether an item is clearly better than the other (or there is no other). */
export function beats(it: IdleWarItem, other: IdleWarItem | null): boolean {
  return other === null || itemScore(it) > 1.0001 * itemScore(other);
}

export function sellValue(it: IdleWarItem): number {
  return Math.ceil(goldBase(it.wave) * (RARITY_SELL[it.rarity] ?? 1));
}

const round2 = (x: number) => capped(x < 100 ? Math.round(x * 100) / 100 : Math.round(x));
const round3 = (x: number) => Math.round(x * 1000) / 1000;

type Identity = Pick<IdleWarItem, "id" | "slot" | "base" | "rarity" | "wave">;

/** An item with the given fields; every stat not given is 0. */
export function makeItem(fields: Identity & Partial<IdleWarItem>): IdleWarItem {
  return {
    id: fields.id,
    slot: fields.slot,
    base: fields.base,
    rarity: fields.rarity,
    wave: fields.wave,
    dmg: fields.dmg ?? 0,
    hp: fields.hp ?? 0,
    aspd: fields.aspd ?? 0,
    red: fields.red ?? 0,
    crit: fields.crit ?? 0,
    critDmg: fields.critDmg ?? 0,
    gold: fields.gold ?? 0,
  };
}

/** Rolls an item dropped at a wave, drawing from `r` in a fixed order. */
export function rollItem(
  wave: number,
  fromBoss: boolean,
  id: number,
  r: () => number,
): IdleWarItem {
  const slot = Math.floor(r() * 3);
  const q = r();
  const rarity = fromBoss ? (q < 0.2 ? 2 : q < 0.7 ? 1 : 0) : q < 0.05 ? 2 : q < 0.3 ? 1 : 0;
  const base = Math.floor(r() * (SLOT_BASES[slot] ?? 1));
  const t = RARITY_POWER[rarity] ?? 1;
  const p = 1.07 ** (wave - 1) * t;
  const u = (a: number, b: number) => a + (b - a) * r();
  const epic = rarity === EPIC ? 1.8 : 1;
  const it = makeItem({ id, slot, base, rarity, wave });
  if (slot === SLOT_WEAPON) {
    it.dmg = round2(3 * p * u(0.8, 1.2));
    if (rarity > 0) it.aspd = round3(u(0.03, 0.08) * epic);
  } else if (slot === SLOT_ARMOUR) {
    it.hp = round2(25 * p * u(0.8, 1.2));
    if (rarity > 0) it.red = round3(u(0.02, 0.06) * epic);
  } else {
    it.crit = round3(u(0.01, 0.03) * t);
    if (rarity > 0) it.critDmg = round3(u(0.1, 0.25) * t);
    if (rarity === EPIC) it.gold = round3(u(0.08, 0.2) * t);
  }
  return it;
}
