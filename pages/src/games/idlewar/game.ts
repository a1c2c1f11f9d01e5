// The running game: one fixed step of the fight, its events, and the
// player's operations. The save `s` is the whole state worth keeping.
import * as C from "./content";
import { beats, itemScore, rollItem, sellValue } from "./items";
import { mulberry32 } from "./rng";
import type { IdleWarItem, IdleWarSave } from "./save";

/** What the game reports, in the order things happen. */
export interface IdleWarListener {
  heroHit?(damage: number, critical: boolean, bySkill: boolean): void;
  monsterHit?(damage: number, shielded: boolean): void;
  kill?(boss: boolean, gold: number): void;
  spawn?(boss: boolean): void;
  heroDeath?(): void;
  bossFail?(): void;
  levelUp?(level: number): void;
  drop?(item: IdleWarItem): void;
  skill?(index: number, byPlayer: boolean): void;
  waveClear?(wave: number): void;
}

export interface HeroStats {
  dmg: number;
  maxHp: number;
  aps: number;
  critChance: number;
  critMult: number;
  goldMul: number;
  xpMul: number;
  red: number;
}

const at = (list: readonly number[], i: number) => list[i] ?? 0;

/** Whether the next level of purchase i is below its most and the funds cover it. */
function affordable(
  table: readonly C.Purchase[],
  levels: readonly number[],
  i: number,
  funds: number,
  cost: (i: number, level: number) => number,
): boolean {
  const lv = at(levels, i);
  const most = Math.min(table[i]?.max ?? 0, C.MAX_UPGRADE_LEVEL);
  return lv < most && funds >= cost(i, lv);
}

/** A timer run down by dt; what rounding leaves of a whole run counts as done. */
const countDown = (t: number, dt: number) => (t - dt > 1e-9 ? t - dt : 0);

export class IdleWarGame {
  s: IdleWarSave;
  ev: IdleWarListener | null = null;
  /** Seconds a ready skill waits in a fight before it fires by itself. */
  autoDelay = 0;
  readyFor = [0, 0, 0];
  important = false;
  private dirty = true;
  private cache: HeroStats | null = null;

  constructor(save: IdleWarSave) {
    this.s = save;
  }

  private rand(): number {
    const { value, state } = mulberry32(this.s.rng);
    this.s.rng = state;
    return value;
  }

  private readonly draw = () => this.rand();

  stats(): HeroStats {
    if (!this.dirty && this.cache) return this.cache;
    const s = this.s;
    const sum = { dmg: 0, hp: 0, aspd: 0, crit: 0, critDmg: 0, gold: 0, red: 0 };
    for (const it of s.equipped) {
      if (!it) continue;
      sum.dmg += it.dmg;
      sum.hp += it.hp;
      sum.aspd += it.aspd;
      sum.crit += it.crit;
      sum.critDmg += it.critDmg;
      sum.gold += it.gold;
      sum.red += it.red;
    }
    const l = 1.02 ** (s.level - 1);
    // Levels beyond an upgrade's most cannot be bought; a save claiming them
    // counts only the most.
    const up = (i: number) => Math.min(at(s.upgrades, i), C.UPGRADES[i]?.max ?? 0);
    const perk = (i: number) => at(s.perks, i);
    this.cache = {
      dmg: C.capped((5 + sum.dmg) * 1.07 ** up(C.U_DAMAGE) * l * (1 + 0.25 * perk(C.P_EDGE))),
      maxHp: C.capped((50 + sum.hp) * 1.07 ** up(C.U_HEALTH) * l * (1 + 0.25 * perk(C.P_HIDE))),
      aps: 1 + 0.04 * up(C.U_SPEED) + sum.aspd,
      critChance: Math.min(0.9, 0.05 + 0.01 * up(C.U_CRIT) + sum.crit),
      critMult: C.capped(1.5 + 0.1 * up(C.U_CRIT_DMG) + sum.critDmg),
      goldMul: C.capped((1 + 0.1 * up(C.U_GOLD) + sum.gold) * (1 + 0.2 * perk(C.P_NOSE))),
      xpMul: 1 + 0.25 * perk(C.P_LORE),
      red: Math.min(0.6, sum.red),
    };
    this.dirty = false;
    return this.cache;
  }

  private stale() {
    this.dirty = true;
  }

  expectedDps(): number {
    const st = this.stats();
    return C.capped(
      st.dmg * (1 + st.critChance * (st.critMult - 1)) * (st.aps * (1 + (0.5 * 8) / 30) + 3 / 8),
    );
  }

  fighting(): boolean {
    return this.s.phase === 1;
  }

  fightingBoss(): boolean {
    return this.s.phase === 1 && this.s.mKind === -1;
  }

  private furyFactor(): number {
    return at(this.s.skillActive, C.S_FURY) > 0 ? 1 + 0.5 * at(this.s.skillPower, C.S_FURY) : 1;
  }

  // ---- the step -------------------------------------------------------------

  tick(dt: number): void {
    const s = this.s;
    // Fury that lasts at the start of the step speeds the whole step: a
    // catch-up step ends exactly where fury ends, so its last stretch counts.
    const fury = this.furyFactor();
    s.time = C.capped(s.time + dt);
    s.life.playTime = C.capped(s.life.playTime + dt);
    for (let i = 0; i < 3; i++) {
      s.skillCd[i] = countDown(at(s.skillCd, i), dt);
      s.skillActive[i] = countDown(at(s.skillActive, i), dt);
    }
    if (at(s.skillActive, C.S_WARD) === 0) s.shield = 0;

    const st = this.stats();
    if (s.phase === 2) {
      s.phaseT -= dt;
      if (s.phaseT <= 0) {
        s.hp = st.maxHp;
        s.phase = 0;
        s.phaseT = C.WALK_TIME;
      }
      return;
    }
    s.hp = Math.min(st.maxHp, s.hp + st.maxHp * C.REGEN_PER_SECOND * dt);
    if (s.phase === 0) {
      s.phaseT -= dt;
      if (s.phaseT <= 0) this.spawn();
      return;
    }

    for (let i = 0; i < 3; i++) {
      if (at(s.skillCd, i) !== 0) continue;
      this.readyFor[i] = at(this.readyFor, i) + dt;
      if (at(this.readyFor, i) >= this.autoDelay && this.canCast(i)) this.castSkill(i, false);
    }
    if (s.phase !== 1) return;
    if (s.mKind === -1) {
      s.bossT -= dt;
      if (s.bossT <= 0) {
        this.bossFail();
        return;
      }
    }

    s.heroAtkT -= dt * fury;
    while (s.heroAtkT <= 0) {
      s.heroAtkT += 1 / this.stats().aps;
      this.heroStrike(1, false);
      if (s.phase !== 1) return;
    }

    s.mAtkT -= dt;
    if (s.mAtkT <= 0) {
      s.mAtkT += s.mKind === -1 ? C.BOSS_INTERVAL : C.MONSTER_INTERVAL;
      this.monsterStrike();
    }
  }

  /** Seconds to the next thing that can happen. */
  nextEventIn(): number {
    const s = this.s;
    let t = 60;
    for (const a of s.skillActive) if (a > 0 && a < t) t = a;
    if (s.phase !== 1) return Math.max(0, Math.min(t, s.phaseT));
    if (s.skillCd.some((cd) => cd === 0)) return 0;
    for (const cd of s.skillCd) t = Math.min(t, cd);
    t = Math.min(t, s.heroAtkT / this.furyFactor(), s.mAtkT);
    if (s.mKind === -1) t = Math.min(t, s.bossT);
    return Math.max(0, t);
  }

  private spawn() {
    const s = this.s;
    const w = s.wave;
    let interval: number;
    if (C.isBossWave(w)) {
      s.mKind = -1;
      s.mMaxHp = C.capped(C.healthBase(w) * C.BOSS_HEALTH);
      s.mDmg = C.capped(C.damageBase(w) * C.BOSS_DAMAGE);
      s.bossT = C.BOSS_TIME;
      interval = C.BOSS_INTERVAL;
    } else {
      const k = Math.min(2, Math.floor(this.rand() * 3));
      const kind = C.MONSTER_KINDS[k] ?? { hp: 1, dmg: 1 };
      s.mKind = k;
      s.mMaxHp = C.capped(C.healthBase(w) * kind.hp);
      s.mDmg = C.capped(C.damageBase(w) * kind.dmg);
      interval = C.MONSTER_INTERVAL;
    }
    s.mHp = s.mMaxHp;
    s.mAtkT = C.MONSTER_FIRST_STRIKE * interval;
    s.heroAtkT = C.FIRST_STRIKE;
    s.phase = 1;
    s.phaseT = 0;
    this.ev?.spawn?.(s.mKind === -1);
  }

  private heroStrike(factor: number, bySkill: boolean) {
    const s = this.s;
    const st = this.stats();
    const critical = this.rand() < st.critChance;
    let damage = st.dmg * (0.9 + 0.2 * this.rand()) * factor;
    if (critical) damage *= st.critMult;
    damage = C.capped(damage);
    s.mHp = C.capped(s.mHp - damage);
    this.ev?.heroHit?.(damage, critical, bySkill);
    if (s.mHp <= 0) this.kill();
  }

  private monsterStrike() {
    const s = this.s;
    const st = this.stats();
    const damage = s.mDmg * (1 - st.red) * (0.9 + 0.2 * this.rand());
    const absorbed = Math.min(s.shield, damage);
    s.shield -= absorbed;
    const rest = damage - absorbed;
    s.hp = C.capped(s.hp - rest);
    this.ev?.monsterHit?.(rest, absorbed > 0);
    if (s.hp <= 0) this.heroFalls();
  }

  private kill() {
    const s = this.s;
    const boss = s.mKind === -1;
    const st = this.stats();
    const gold = C.capped(C.goldBase(s.wave) * (boss ? C.BOSS_GOLD : 1) * st.goldMul);
    s.gold = C.capped(s.gold + gold);
    s.life.goldEarned = C.capped(s.life.goldEarned + gold);
    s.life.kills = C.capped(s.life.kills + 1);
    this.ev?.kill?.(boss, gold);

    s.xp = C.capped(s.xp + C.xpBase(s.wave) * (boss ? C.BOSS_XP : 1) * st.xpMul);
    while (s.level < C.MAX_LEVEL && s.xp >= C.xpNeed(s.level)) {
      s.xp -= C.xpNeed(s.level);
      s.level++;
      this.stale();
      this.important = true;
      this.ev?.levelUp?.(s.level);
    }

    if (boss || this.rand() < C.MONSTER_DROP_CHANCE) this.dropItem(s.wave, boss);

    s.phase = 0;
    s.phaseT = C.WALK_TIME;
    s.mHp = 0;
    if (boss) {
      s.life.bosses = C.capped(s.life.bosses + 1);
      this.important = true;
      this.advanceWave();
    } else {
      s.kills++;
      if (s.kills >= C.KILLS_PER_WAVE) this.advanceWave();
    }
  }

  private advanceWave() {
    const s = this.s;
    this.ev?.waveClear?.(s.wave);
    s.kills = 0;
    s.hp = this.stats().maxHp;
    if (s.farm > 0) {
      if (this.readyForBoss(s.farm)) {
        s.farm = 0;
      } else {
        s.wave = this.trainingWave(s.farm);
        return;
      }
    }
    s.wave = Math.min(C.MAX_WAVE, s.wave + 1);
    s.maxWave = Math.max(s.maxWave, s.wave);
    s.life.bestWave = Math.max(s.life.bestWave, s.maxWave);
  }

  private heroFalls() {
    const s = this.s;
    s.life.deaths = C.capped(s.life.deaths + 1);
    s.phase = 2;
    s.phaseT = C.FALLEN_TIME;
    s.hp = 0;
    s.kills = 0;
    if (s.mKind === -1) {
      s.farm = s.wave;
      s.wave = this.trainingWave(s.wave);
    } else if (s.wave > 1 && !C.isBossWave(s.wave - 1)) {
      s.wave -= 1;
    }
    this.ev?.heroDeath?.();
  }

  private bossFail() {
    const s = this.s;
    s.kills = 0;
    s.farm = s.wave;
    s.wave = this.trainingWave(s.wave);
    s.phase = 0;
    s.phaseT = C.WALK_TIME;
    s.mHp = 0;
    this.important = true;
    this.ev?.bossFail?.();
  }

  /** Whether the hero is judged strong enough for the boss of wave w. */
  readyForBoss(w: number): boolean {
    const st = this.stats();
    const ttk = (C.healthBase(w) * C.BOSS_HEALTH) / this.expectedDps();
    if (!(ttk <= 25.5)) return false;
    const pressure =
      (C.damageBase(w) * C.BOSS_DAMAGE * (1 - st.red)) / C.BOSS_INTERVAL - st.maxHp * 0.02;
    return pressure <= 0 || (st.maxHp * 1.3) / pressure > 1.15 * ttk;
  }

  /** The wave to train on before the boss of wave w. */
  trainingWave(w: number): number {
    const d = this.expectedDps();
    const floor = Math.max(1, w - 9);
    for (let v = w - 1; v >= floor + 1; v--) if (C.healthBase(v) / d <= 2.5) return v;
    return floor;
  }

  // ---- gear -----------------------------------------------------------------

  // The next id; once a save has run the count to its end, the lowest id that
  // no held item has, since a second item of one id would make the save
  // invalid and the next load would throw the whole game away.
  private newItemId(): number {
    const s = this.s;
    if (s.nextItemId < Number.MAX_SAFE_INTEGER) return s.nextItemId++;
    const held = new Set([...s.equipped, ...s.bag].map((it) => it?.id));
    let free = 0;
    while (held.has(free)) free++;
    return free;
  }

  private dropItem(wave: number, boss: boolean) {
    const s = this.s;
    const it = rollItem(wave, boss, this.newItemId(), this.draw);
    s.life.itemsFound = C.capped(s.life.itemsFound + 1);
    this.ev?.drop?.(it);
    const worn = s.equipped[it.slot] ?? null;
    if (!s.locked[it.slot] && beats(it, worn)) {
      this.wear(it);
    } else {
      s.bag.push(it);
    }
    if (s.bag.length > C.BAG_SIZE) this.sellWeakest();
  }

  /** Wears an item in its slot; the item worn before goes to the bag. */
  private wear(it: IdleWarItem) {
    const s = this.s;
    const old = s.equipped[it.slot] ?? null;
    s.equipped[it.slot] = it;
    if (old) s.bag.push(old);
    this.stale();
    this.important = true;
  }

  private sellWeakest() {
    const s = this.s;
    let weakest = -1;
    let lowest = Infinity;
    s.bag.forEach((it, i) => {
      const worn = s.equipped[it.slot] ?? null;
      const divisor = worn ? Math.max(1e-9, itemScore(worn)) : 1;
      const value = itemScore(it) / divisor + sellValue(it) * 1e-12;
      if (value < lowest) {
        lowest = value;
        weakest = i;
      }
    });
    const [sold] = s.bag.splice(Math.max(0, weakest), 1);
    if (sold) s.gold = C.capped(s.gold + sellValue(sold));
  }

  equip(id: number): boolean {
    const s = this.s;
    const i = s.bag.findIndex((it) => it.id === id);
    const it = s.bag[i];
    if (!it) return false;
    s.bag.splice(i, 1);
    this.wear(it);
    s.locked[it.slot] = true;
    return true;
  }

  setAuto(slot: number): void {
    const s = this.s;
    if (slot < 0 || slot > 2) return;
    s.locked[slot] = false;
    this.important = true;
    let best: IdleWarItem | null = null;
    for (const it of s.bag)
      if (it.slot === slot && (!best || itemScore(it) > itemScore(best))) best = it;
    if (best && beats(best, s.equipped[slot] ?? null)) {
      s.bag.splice(s.bag.indexOf(best), 1);
      this.wear(best);
    }
  }

  sell(id: number): boolean {
    const s = this.s;
    const i = s.bag.findIndex((it) => it.id === id);
    const it = s.bag[i];
    if (!it) return false;
    s.bag.splice(i, 1);
    s.gold = C.capped(s.gold + sellValue(it));
    this.important = true;
    return true;
  }

  sellAll(): number {
    const s = this.s;
    let gold = 0;
    for (const it of s.bag) gold += sellValue(it);
    s.bag = [];
    s.gold = C.capped(s.gold + gold);
    this.important = true;
    return gold;
  }

  // ---- upgrades, skills, journeys ---------------------------------------------

  canBuy(i: number): boolean {
    return affordable(C.UPGRADES, this.s.upgrades, i, this.s.gold, C.upgradeCost);
  }

  buy(i: number): boolean {
    if (!this.canBuy(i)) return false;
    const s = this.s;
    const before = this.stats().maxHp;
    s.gold -= C.upgradeCost(i, at(s.upgrades, i));
    s.upgrades[i] = at(s.upgrades, i) + 1;
    this.stale();
    s.hp = C.capped(s.hp + this.stats().maxHp - before);
    this.important = true;
    return true;
  }

  buyMax(i: number): number {
    let n = 0;
    while (this.buy(i)) n++;
    return n;
  }

  canCast(i: number): boolean {
    const s = this.s;
    if (i < 0 || i > 2 || at(s.skillCd, i) !== 0 || s.phase === 2) return false;
    return i !== C.S_WHIRLWIND || s.phase === 1;
  }

  cast(i: number): boolean {
    if (!this.canCast(i)) return false;
    this.castSkill(i, true);
    return true;
  }

  private castSkill(i: number, byPlayer: boolean) {
    const s = this.s;
    const skill = C.SKILLS[i];
    if (!skill) return;
    const power = byPlayer ? C.PLAYER_POWER : 1;
    s.skillCd[i] = skill.cooldown;
    s.skillActive[i] = skill.duration;
    s.skillPower[i] = power;
    this.readyFor[i] = 0;
    this.ev?.skill?.(i, byPlayer);
    if (i === C.S_WHIRLWIND) this.heroStrike(3 * power, true);
    else if (i === C.S_WARD) s.shield = C.capped(0.3 * power * this.stats().maxHp);
    if (byPlayer) this.important = true;
  }

  challengeBoss(): boolean {
    const s = this.s;
    if (s.farm <= 0 || s.phase === 2) return false;
    s.wave = s.farm;
    s.farm = 0;
    s.kills = 0;
    if (s.phase === 1) {
      s.phase = 0;
      s.phaseT = C.WALK_TIME;
      s.mHp = 0;
    }
    this.important = true;
    return true;
  }

  rename(text: string): void {
    // eslint-disable-next-line no-control-regex
    const clean = text.replace(/[\u0000-\u001f]/g, "").trim();
    this.s.name = Array.from(clean).slice(0, 20).join("");
    this.important = true;
  }

  canPrestige(): boolean {
    return this.s.maxWave > C.PRESTIGE_WAVE;
  }

  prestige(): number {
    if (!this.canPrestige()) return 0;
    const s = this.s;
    const gained = C.prestigeMarks(s.maxWave);
    s.marks = C.capped(s.marks + gained);
    s.prestiges = Math.min(1_000_000_000, s.prestiges + 1);
    s.gold = 0;
    s.upgrades = [0, 0, 0, 0, 0, 0];
    s.bag = [];
    s.wave = s.maxWave = Math.min(C.MAX_WAVE, 1 + 5 * at(s.perks, C.P_HEAD_START));
    s.farm = 0;
    s.kills = 0;
    s.time = 0;
    s.phase = 0;
    s.phaseT = C.WALK_TIME;
    s.mHp = 0;
    s.skillCd = [0, 0, 0];
    s.skillActive = [0, 0, 0];
    s.shield = 0;
    this.readyFor = [0, 0, 0];
    this.stale();
    s.hp = this.stats().maxHp;
    s.life.bestWave = Math.max(s.life.bestWave, s.maxWave);
    this.important = true;
    return gained;
  }

  canBuyPerk(i: number): boolean {
    return affordable(C.PERKS, this.s.perks, i, this.s.marks, C.perkCost);
  }

  buyPerk(i: number): boolean {
    if (!this.canBuyPerk(i)) return false;
    const s = this.s;
    s.marks -= C.perkCost(i, at(s.perks, i));
    s.perks[i] = at(s.perks, i) + 1;
    this.stale();
    this.important = true;
    return true;
  }
}
