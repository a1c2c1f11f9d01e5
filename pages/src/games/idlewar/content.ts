// The game's content: wave formulas, monsters, upgrades, skills, perks and gear.

/** Every amount the game keeps stays at or below this, so a save always reloads. */
export const LIMIT = 1e300;
export const MAX_WAVE = 10_000_000;
export const MAX_LEVEL = 1_000_000;
export const MAX_UPGRADE_LEVEL = 1_000_000;

export const STEP = 0.05;
export const KILLS_PER_WAVE = 6;
export const WALK_TIME = 1;
export const FALLEN_TIME = 3;
export const FIRST_STRIKE = 0.25;
export const MONSTER_FIRST_STRIKE = 0.7;
export const REGEN_PER_SECOND = 0.02;
export const BOSS_TIME = 30;
export const BOSS_HEALTH = 25;
export const BOSS_DAMAGE = 2.5;
export const BOSS_INTERVAL = 1.25;
export const MONSTER_INTERVAL = 1.5;
export const BOSS_GOLD = 10;
export const BOSS_XP = 8;
export const MONSTER_DROP_CHANCE = 0.03;
export const BAG_SIZE = 20;
export const ZONES = 5;
export const PRESTIGE_WAVE = 50;
export const CATCH_UP_LIMIT = 43_200;
export const CATCH_UP_ROUNDS = 5_000_000;

export function capped(x: number): number {
  return x > LIMIT ? LIMIT : x < -LIMIT ? -LIMIT : x;
}

export const tierOf = (w: number) => Math.floor((w - 1) / 10);
export const zoneOf = (w: number) => tierOf(w) % ZONES;
export const isBossWave = (w: number) => w % 10 === 0;

export const healthBase = (w: number) => capped(7 * 1.12 ** (w - 1) * 2.4 ** tierOf(w));
export const damageBase = (w: number) => capped(1.6 * 1.1 ** (w - 1) * 1.56 ** tierOf(w));
export const goldBase = (w: number) => capped(2 * 1.09 ** (w - 1));
export const xpBase = (w: number) => capped(3 * 1.13 ** (w - 1));
export const xpNeed = (level: number) => capped(Math.ceil(20 * 1.25 ** (level - 1)));

/** Health and damage factors of the three kinds of normal monster. */
export const MONSTER_KINDS: readonly { hp: number; dmg: number }[] = [
  { hp: 0.8, dmg: 1.2 },
  { hp: 1, dmg: 1 },
  { hp: 1.2, dmg: 0.8 },
];

export interface Purchase {
  base: number;
  growth: number;
  /** Most levels, or Infinity when unlimited. */
  max: number;
}

/** damage, health, attack speed, critical chance, critical damage, gold bonus */
export const UPGRADES: readonly Purchase[] = [
  { base: 8, growth: 1.2, max: Infinity },
  { base: 8, growth: 1.2, max: Infinity },
  { base: 30, growth: 1.3, max: 25 },
  { base: 40, growth: 1.3, max: 25 },
  { base: 35, growth: 1.22, max: Infinity },
  { base: 50, growth: 1.25, max: Infinity },
];
export const U_DAMAGE = 0;
export const U_HEALTH = 1;
export const U_SPEED = 2;
export const U_CRIT = 3;
export const U_CRIT_DMG = 4;
export const U_GOLD = 5;

export const upgradeCost = (i: number, level: number) =>
  Math.ceil((UPGRADES[i]?.base ?? 0) * (UPGRADES[i]?.growth ?? 1) ** level);

/** heirloom edge, thick hide, gold nose, head start, lore */
export const PERKS: readonly Purchase[] = [
  { base: 3, growth: 1.4, max: Infinity },
  { base: 3, growth: 1.4, max: Infinity },
  { base: 3, growth: 1.45, max: Infinity },
  { base: 5, growth: 1.7, max: 8 },
  { base: 3, growth: 1.45, max: Infinity },
];
export const P_EDGE = 0;
export const P_HIDE = 1;
export const P_NOSE = 2;
export const P_HEAD_START = 3;
export const P_LORE = 4;

export const perkCost = (i: number, level: number) =>
  Math.floor((PERKS[i]?.base ?? 0) * (PERKS[i]?.growth ?? 1) ** level);

/** whirlwind, ward, fury */
export const SKILLS: readonly { cooldown: number; duration: number }[] = [
  { cooldown: 8, duration: 0 },
  { cooldown: 20, duration: 6 },
  { cooldown: 30, duration: 8 },
];
export const S_WHIRLWIND = 0;
export const S_WARD = 1;
export const S_FURY = 2;
export const PLAYER_POWER = 1.5;

/** Number of bases of weapons, armour and trinkets. */
export const SLOT_BASES: readonly number[] = [4, 3, 3];
export const SLOT_WEAPON = 0;
export const SLOT_ARMOUR = 1;
export const SLOT_TRINKET = 2;
export const RARITY_POWER: readonly number[] = [1, 1.5, 2.2];
export const RARITY_SELL: readonly number[] = [3, 8, 20];
export const EPIC = 2;

export const prestigeMarks = (maxWave: number) =>
  maxWave > PRESTIGE_WAVE ? Math.floor(10 * ((maxWave - 1) / 50) ** 2.5) : 0;
