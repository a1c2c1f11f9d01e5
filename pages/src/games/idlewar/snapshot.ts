// What the view shows of the game, rebuilt a few times a second.
import * as C from "./content";
import type { IdleWarGame } from "./game";
import { decimalText, numberText, percentText, type Locale } from "./numberText";
import type { IdleWarItem, IdleWarLife } from "./save";
import { tr } from "./translate";

export interface PurchaseView {
  lv: number;
  cost: number;
  can: boolean;
  maxed: boolean;
}

export interface Snapshot {
  wave: number;
  maxWave: number;
  zone: number;
  boss: boolean;
  bossT: number;
  farm: number;
  gold: number;
  hp: number;
  maxHp: number;
  level: number;
  xp: number;
  xpNeed: number;
  name: string;
  marks: number;
  prestiges: number;
  canPrestige: boolean;
  marksGain: number;
  upgrades: (PurchaseView & { now: string })[];
  equipped: (IdleWarItem | null)[];
  locked: boolean[];
  bag: IdleWarItem[];
  skills: { cd: number; ready: boolean; active: boolean }[];
  perks: PurchaseView[];
  life: IdleWarLife;
  dps: number;
}

function purchase(level: number, most: number, cost: number, can: boolean): PurchaseView {
  return { lv: level, cost, can, maxed: level >= most };
}

export function takeSnapshot(g: IdleWarGame, locale: Locale): Snapshot {
  const s = g.s;
  const st = g.stats();
  const now = [
    numberText(st.dmg, locale),
    numberText(st.maxHp, locale),
    tr(locale, "perSecond", { v: decimalText(st.aps, locale, 2) }),
    percentText(st.critChance, locale),
    tr(locale, "times", { v: decimalText(st.critMult, locale, 1) }),
    percentText(st.goldMul - 1, locale),
  ];
  return {
    wave: s.wave,
    maxWave: s.maxWave,
    zone: C.zoneOf(s.wave),
    boss: g.fightingBoss(),
    bossT: s.bossT,
    farm: s.farm,
    gold: s.gold,
    hp: Math.max(0, s.hp),
    maxHp: st.maxHp,
    level: s.level,
    xp: s.xp,
    xpNeed: C.xpNeed(s.level),
    name: s.name,
    marks: s.marks,
    prestiges: s.prestiges,
    canPrestige: g.canPrestige(),
    marksGain: C.prestigeMarks(s.maxWave),
    upgrades: C.UPGRADES.map((u, i) => ({
      ...purchase(s.upgrades[i] ?? 0, u.max, C.upgradeCost(i, s.upgrades[i] ?? 0), g.canBuy(i)),
      now: now[i] ?? "",
    })),
    equipped: s.equipped.map((it) => (it ? { ...it } : null)),
    locked: [...s.locked],
    bag: s.bag.map((it) => ({ ...it })),
    skills: C.SKILLS.map((_, i) => ({
      cd: s.skillCd[i] ?? 0,
      ready: g.canCast(i),
      active: (s.skillActive[i] ?? 0) > 0,
    })),
    perks: C.PERKS.map((p, i) =>
      purchase(s.perks[i] ?? 0, p.max, C.perkCost(i, s.perks[i] ?? 0), g.canBuyPerk(i)),
    ),
    life: { ...s.life },
    dps: g.expectedDps(),
  };
}
