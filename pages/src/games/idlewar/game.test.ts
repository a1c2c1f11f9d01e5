import { describe, expect, it } from "vitest";
import * as C from "./content";
import { IdleWarGame, type IdleWarListener } from "./game";
import { beats, sellValue } from "./items";
import { loadIdleWarSave, newIdleWarSave } from "./save";
import { NOW, gameWith, itemOf, runUntil } from "./testGame";

describe("wave formulas", () => {
  it.each([
    // wave, tier, zone, boss, health base, damage base, gold base, xp base
    [1, 0, 0, false, 7, 1.6, 2, 3],
    [9, 0, 0, false, 7 * 1.12 ** 8, 1.6 * 1.1 ** 8, 2 * 1.09 ** 8, 3 * 1.13 ** 8],
    [10, 0, 0, true, 7 * 1.12 ** 9, 1.6 * 1.1 ** 9, 2 * 1.09 ** 9, 3 * 1.13 ** 9],
    [11, 1, 1, false, 52.18, 1.6 * 1.1 ** 10 * 1.56, 2 * 1.09 ** 10, 3 * 1.13 ** 10],
    [
      50,
      4,
      4,
      true,
      7 * 1.12 ** 49 * 2.4 ** 4,
      1.6 * 1.1 ** 49 * 1.56 ** 4,
      2 * 1.09 ** 49,
      3 * 1.13 ** 49,
    ],
    [
      51,
      5,
      0,
      false,
      7 * 1.12 ** 50 * 2.4 ** 5,
      1.6 * 1.1 ** 50 * 1.56 ** 5,
      2 * 1.09 ** 50,
      3 * 1.13 ** 50,
    ],
  ])("wave %i", (w, tier, zone, boss, hp, dmg, gold, xp) => {
    expect([C.tierOf(w), C.zoneOf(w), C.isBossWave(w)]).toEqual([tier, zone, boss]);
    expect(C.healthBase(w)).toBeCloseTo(hp, 1);
    expect(C.damageBase(w)).toBeCloseTo(dmg, 6);
    expect(C.goldBase(w)).toBeCloseTo(gold, 6);
    expect(C.xpBase(w)).toBeCloseTo(xp, 6);
  });

  it.each([
    [1, 20],
    [2, 25],
    [3, 32],
    [10, Math.ceil(20 * 1.25 ** 9)],
  ])("level %i needs %i experience", (level, need) => {
    expect(C.xpNeed(level)).toBe(need);
  });

  it("keeps every amount finite on the furthest waves", () => {
    expect(C.healthBase(C.MAX_WAVE)).toBe(C.LIMIT);
    expect(Number.isFinite(C.xpNeed(1_000_000))).toBe(true);
  });
});

describe("a new game", () => {
  it("starts on wave 1 with the base hero", () => {
    const g = gameWith();
    expect([g.s.wave, g.s.hp, g.s.level, g.s.phase, g.s.phaseT]).toEqual([1, 50, 1, 0, 1]);
    expect(g.stats()).toEqual({
      dmg: 5,
      maxHp: 50,
      aps: 1,
      critChance: 0.05,
      critMult: 1.5,
      goldMul: 1,
      xpMul: 1,
      red: 0,
    });
  });

  it("meets its first monster after one second, at 7 times the kind's factor", () => {
    const g = gameWith();
    let steps = 0;
    while (g.s.phase === 0) {
      g.tick(0.05);
      steps++;
    }
    expect(steps).toBe(20);
    const kind = C.MONSTER_KINDS[g.s.mKind]!;
    expect(g.s.mMaxHp).toBeCloseTo(7 * kind.hp, 9);
    expect(g.s.mHp).toBe(g.s.mMaxHp);
    expect(g.s.mAtkT).toBeCloseTo(0.7 * 1.5, 9);
    expect(g.s.heroAtkT).toBe(0.25);
  });
});

describe("bosses and waves", () => {
  it("the boss of wave 10 has about 485 health and hits for about 9.43", () => {
    const g = gameWith({ wave: 10, maxWave: 10, phaseT: 0.01 });
    g.tick(0.05);
    expect(g.s.mKind).toBe(-1);
    expect(g.s.mMaxHp).toBeCloseTo(25 * 7 * 1.12 ** 9, 6);
    expect(Math.round(g.s.mMaxHp)).toBe(485);
    expect(g.s.mDmg).toBeCloseTo(9.43, 2);
    expect(g.s.bossT).toBe(30);
  });

  it("six kills on wave 9 lead to the boss, and its fall to wave 11", () => {
    const g = gameWith({ wave: 9, maxWave: 9, upgrades: [60, 60, 0, 0, 0, 0] });
    const cleared: number[] = [];
    g.ev = { waveClear: (w) => cleared.push(w) };
    expect(runUntil(g, () => g.s.wave === 10)).toBe(true);
    expect(g.s.kills).toBe(0);
    expect(runUntil(g, () => g.s.mKind === -1 && g.s.phase === 1)).toBe(true);
    expect(runUntil(g, () => g.s.wave === 11)).toBe(true);
    expect(cleared).toEqual([9, 10]);
    expect([g.s.maxWave, g.s.life.bestWave, g.s.life.bosses]).toEqual([11, 11, 1]);
    expect(g.s.equipped.some((it) => it !== null) || g.s.bag.length > 0).toBe(true);
    expect(runUntil(g, () => g.s.phase === 1)).toBe(true);
    expect(g.s.mMaxHp / C.MONSTER_KINDS[g.s.mKind]!.hp).toBeCloseTo(52.18, 1);
  });

  // A hero about to be struck down by a monster of the wave.
  function fallingOn(wave: number, boss: boolean) {
    return gameWith({
      wave,
      maxWave: wave,
      phase: 1,
      phaseT: 0,
      mKind: boss ? -1 : 1,
      mHp: 1e9,
      mMaxHp: 1e9,
      mDmg: 1e6,
      mAtkT: 0.01,
      heroAtkT: 50,
      bossT: 20,
      kills: 3,
    });
  }

  it.each([
    [11, 11],
    [15, 14],
    [1, 1],
  ])("falling to a normal monster on wave %i goes to wave %i", (wave, after) => {
    const g = fallingOn(wave, false);
    g.tick(0.05);
    expect([g.s.phase, g.s.phaseT, g.s.hp, g.s.kills, g.s.wave, g.s.farm]).toEqual([
      2,
      3,
      0,
      0,
      after,
      0,
    ]);
    expect(g.s.life.deaths).toBe(1);
  });

  it("losing to the boss of wave 20 trains for it between waves 11 and 19", () => {
    const g = fallingOn(20, true);
    g.tick(0.05);
    expect(g.s.farm).toBe(20);
    expect(g.s.wave).toBeGreaterThanOrEqual(11);
    expect(g.s.wave).toBeLessThanOrEqual(19);
  });

  it("a boss that outlasts its time limit sends the hero to train", () => {
    const g = fallingOn(30, true);
    g.s.mDmg = 0;
    g.s.bossT = 0.02;
    let failed = 0;
    g.ev = { bossFail: () => failed++ };
    g.tick(0.05);
    expect([failed, g.s.farm, g.s.phase, g.s.phaseT, g.s.mHp, g.important]).toEqual([
      1,
      30,
      0,
      1,
      0,
      true,
    ]);
    expect(g.s.wave).toBeLessThan(30);
  });

  it("training ends once the hero is ready, and challenging goes straight back", () => {
    const weak = gameWith({ wave: 15, farm: 20, maxWave: 20 });
    expect(weak.readyForBoss(20)).toBe(false);
    expect(weak.challengeBoss()).toBe(true);
    expect([weak.s.wave, weak.s.farm, weak.s.kills]).toEqual([20, 0, 0]);
    expect(weak.challengeBoss()).toBe(false);

    const strong = gameWith({
      wave: 15,
      kills: 5,
      farm: 20,
      maxWave: 20,
      upgrades: [80, 80, 0, 0, 0, 0],
    });
    expect(strong.readyForBoss(20)).toBe(true);
    expect(runUntil(strong, () => strong.s.farm === 0)).toBe(true);
    expect(strong.s.wave).toBe(16);
  });

  it("a fallen hero lies three seconds and rises at full health", () => {
    const g = gameWith({ phase: 2, phaseT: 3, hp: 0 });
    expect(runUntil(g, () => g.s.phase === 0, 4)).toBe(true);
    expect(g.s.hp).toBe(50);
    expect(Math.abs(g.s.time - 3)).toBeLessThan(0.051);
  });
});

describe("gold, experience and levels", () => {
  it.each([
    // wave, boss, gold bonus upgrade, gold nose, lore, gold, experience
    [1, false, 0, 0, 0, 2, 3],
    [5, false, 2, 1, 1, 2 * 1.09 ** 4 * 1.2 * 1.2, 3 * 1.13 ** 4 * 1.25],
    [10, true, 0, 0, 0, 10 * 2 * 1.09 ** 9, 8 * 3 * 1.13 ** 9],
  ])("a kill on wave %i (boss %s)", (wave, boss, goldUp, nose, lore, gold, xp) => {
    const g = gameWith({
      wave,
      maxWave: wave,
      level: 500,
      phase: 1,
      mKind: boss ? -1 : 0,
      mHp: 0.001,
      heroAtkT: 0.01,
      mAtkT: 5,
      bossT: 20,
      upgrades: [0, 0, 0, 0, 0, goldUp],
      perks: [0, 0, nose, 0, lore],
    });
    const kills: number[] = [];
    g.ev = { kill: (_b, amount) => kills.push(amount) };
    g.tick(0.05);
    expect(kills).toHaveLength(1);
    expect(kills[0]).toBeCloseTo(gold, 9);
    expect(g.s.gold).toBeCloseTo(gold, 9);
    expect(g.s.life.goldEarned).toBeCloseTo(gold, 9);
    expect(g.s.xp).toBeCloseTo(xp, 9);
  });

  it("levels up as often as the experience covers, each with fresh stats", () => {
    const g = gameWith({ xp: 44, phase: 1, mKind: 1, mHp: 0.001, heroAtkT: 0.01, mAtkT: 5 });
    const levels: number[] = [];
    g.ev = { levelUp: (l) => levels.push(l) };
    g.tick(0.05); // +3: 47 = 20 + 25 + 2
    expect(levels).toEqual([2, 3]);
    expect(g.s.xp).toBeCloseTo(2, 9);
    expect(g.stats().dmg).toBeCloseTo(5 * 1.02 ** 2, 9);
    expect(g.important).toBe(true);
  });

  it("derives the hero's stats from gear, upgrades, level and perks", () => {
    const g = gameWith({
      level: 3,
      upgrades: [2, 3, 5, 4, 2, 1],
      perks: [1, 2, 1, 0, 2],
      equipped: [
        itemOf({ id: 1, slot: 0, dmg: 10, aspd: 0.1 }),
        itemOf({ id: 2, slot: 1, hp: 100, red: 0.7 }),
        itemOf({ id: 3, slot: 2, crit: 0.9, critDmg: 0.5, gold: 0.3 }),
      ],
    });
    const l = 1.02 ** 2;
    const st = g.stats();
    expect(st.dmg).toBeCloseTo(15 * 1.07 ** 2 * l * 1.25, 9);
    expect(st.maxHp).toBeCloseTo(150 * 1.07 ** 3 * l * 1.5, 9);
    expect(st.aps).toBeCloseTo(1 + 0.2 + 0.1, 9);
    expect(st.critChance).toBe(0.9);
    expect(st.critMult).toBeCloseTo(1.5 + 0.2 + 0.5, 9);
    expect(st.goldMul).toBeCloseTo((1 + 0.1 + 0.3) * 1.2, 9);
    expect(st.xpMul).toBe(1.5);
    expect(st.red).toBe(0.6);
  });
});

describe("upgrades", () => {
  it.each([
    [0, 0, 8],
    [0, 3, Math.ceil(8 * 1.2 ** 3)],
    [2, 0, 30],
    [4, 5, Math.ceil(35 * 1.22 ** 5)],
    [5, 1, Math.ceil(50 * 1.25)],
  ])("upgrade %i at level %i costs %i", (i, lv, cost) => {
    expect(C.upgradeCost(i, lv)).toBe(cost);
  });

  it("buying health at full health raises the present health by the gain", () => {
    const g = gameWith({ gold: 8 });
    expect(g.buy(1)).toBe(true);
    expect(g.s.hp).toBeCloseTo(50 * 1.07, 9);
    expect([g.s.gold, g.s.upgrades[1]]).toEqual([0, 1]);
    expect(g.buy(1)).toBe(false);
  });

  it("buys as many levels as the gold allows, and no more than the most", () => {
    const g = gameWith({ gold: 8 + 10 + 12 });
    expect(g.buyMax(0)).toBe(3);
    expect(g.s.gold).toBe(0);
    const rich = gameWith({ gold: 1e12, upgrades: [0, 0, 24, 0, 0, 0] });
    expect(rich.buyMax(2)).toBe(1);
    expect(rich.canBuy(2)).toBe(false);
    expect(rich.stats().aps).toBeCloseTo(2, 9);
  });
});

describe("gear", () => {
  it("a worn weapon is replaced only by a clearly better one", () => {
    const a = itemOf({ dmg: 10, aspd: 0.1 });
    expect(beats(a, null)).toBe(true);
    expect(beats(itemOf({ dmg: 11.0011 }), a)).toBe(false);
    expect(beats(itemOf({ dmg: 11.01 }), a)).toBe(true);
    expect(sellValue(itemOf({ wave: 10, rarity: 2 }))).toBe(Math.ceil(2 * 1.09 ** 9 * 20));
  });

  it("a boss always drops an item, worn when it beats an empty slot", () => {
    const g = gameWith({
      wave: 10,
      maxWave: 10,
      phase: 1,
      mKind: -1,
      mHp: 0.001,
      heroAtkT: 0.01,
      bossT: 20,
    });
    const drops: number[] = [];
    g.ev = { drop: (it) => drops.push(it.rarity) };
    g.tick(0.05);
    expect(drops).toHaveLength(1);
    const worn = g.s.equipped.filter((it) => it !== null);
    expect(worn).toHaveLength(1);
    const it = worn[0]!;
    expect([it.id, it.wave, g.s.nextItemId, g.s.life.itemsFound]).toEqual([1, 10, 2, 1]);
    const p = 1.07 ** 9 * C.RARITY_POWER[it.rarity]!;
    if (it.slot === 0) expect(it.dmg / (3 * p)).toBeGreaterThanOrEqual(0.79);
    if (it.slot === 1) expect(it.hp / (25 * p)).toBeLessThanOrEqual(1.21);
  });

  it("the 21st item sells the weakest, which may be the new item itself", () => {
    const bag = Array.from({ length: 20 }, (_, i) =>
      itemOf({ id: 100 + i, slot: 1, hp: 1000 + i, wave: 30 }),
    );
    const g = gameWith({
      wave: 10,
      maxWave: 10,
      bag,
      locked: [true, true, true],
      equipped: [null, itemOf({ id: 5, slot: 1, hp: 2000 }), null],
      phase: 1,
      mKind: -1,
      mHp: 0.001,
      heroAtkT: 0.01,
      bossT: 20,
    });
    g.tick(0.05);
    expect(g.s.bag).toHaveLength(20);
    const ids = g.s.bag.map((it) => it.id);
    // A new armour of wave 10 (under 70 health) or a new weapon or trinket
    // (scored against an empty slot, far below 1000 / 2000) is the weakest.
    expect(ids).toEqual(bag.map((it) => it.id));
    expect(g.s.gold).toBeGreaterThan(10 * 2 * 1.09 ** 9);
  });

  it("gives every new item an id of its own once the ids have run out, so the game still loads", () => {
    const last = Number.MAX_SAFE_INTEGER;
    const g = gameWith({
      wave: 10,
      maxWave: 10,
      nextItemId: last,
      bag: [itemOf({ id: last, slot: 1 }), itemOf({ id: 0, slot: 1 })],
      locked: [true, true, true],
    });
    expect(runUntil(g, () => g.s.life.itemsFound >= 3, 3600)).toBe(true);
    const ids = [...g.s.equipped, ...g.s.bag].flatMap((it) => (it ? [it.id] : []));
    expect(new Set(ids).size).toBe(ids.length);
    expect(loadIdleWarSave(JSON.parse(JSON.stringify(g.s)), 1, NOW).fresh).toBe(false);
  });

  it("equips by hand, goes back to automatic, and sells", () => {
    const weak = itemOf({ id: 7, slot: 0, dmg: 2 });
    const strong = itemOf({ id: 8, slot: 0, dmg: 20 });
    const g = gameWith({
      bag: [weak, strong],
      equipped: [itemOf({ id: 9, slot: 0, dmg: 5 }), null, null],
    });
    expect(g.equip(7)).toBe(true);
    expect([g.s.equipped[0]!.id, g.s.locked[0], g.stats().dmg]).toEqual([7, true, 7]);
    expect(g.s.bag.map((it) => it.id).sort()).toEqual([8, 9]);
    g.setAuto(0);
    expect([g.s.equipped[0]!.id, g.s.locked[0]]).toEqual([8, false]);
    expect(g.sell(9)).toBe(true);
    expect(g.sell(9)).toBe(false);
    expect(g.equip(12345)).toBe(false);
    expect(g.sellAll()).toBe(sellValue(weak));
    expect(g.s.bag).toEqual([]);
  });
});

describe("skills", () => {
  it("the player's ward shields 0.45 of the maximum health until it ends", () => {
    const g = gameWith();
    expect(g.canCast(0)).toBe(false); // no fight yet
    expect(g.cast(1)).toBe(true);
    expect(g.s.shield).toBeCloseTo(0.45 * 50, 9);
    expect([g.s.skillCd[1], g.s.skillActive[1], g.s.skillPower[1], g.important]).toEqual([
      20,
      6,
      1.5,
      true,
    ]);
    expect(g.cast(1)).toBe(false);
    for (let i = 0; i < 120; i++) g.tick(0.05);
    expect(g.s.skillActive[1]).toBe(0);
    expect(g.s.shield).toBe(0);
  });

  it("the whirlwind strikes at three times the power; fury speeds the attack timer", () => {
    const hits: [number, boolean][] = [];
    const g = gameWith({ phase: 1, mKind: 1, mHp: 1e9, mMaxHp: 1e9, heroAtkT: 1, mAtkT: 5 });
    g.ev = { heroHit: (d, _c, bySkill) => hits.push([d, bySkill]) };
    expect(g.cast(0)).toBe(true);
    expect(hits).toHaveLength(1);
    const [damage, bySkill] = hits[0]!;
    expect(bySkill).toBe(true);
    expect(damage).toBeGreaterThanOrEqual(5 * 0.9 * 4.5 - 1e-9);
    expect(damage).toBeLessThanOrEqual(5 * 1.1 * 4.5 * 1.5 + 1e-9);
    g.cast(2);
    g.tick(0.05);
    expect(g.s.heroAtkT).toBeCloseTo(1 - 0.05 * 1.75, 9);
  });

  it("ready skills fire by themselves in a fight after the automatic delay", () => {
    const g = gameWith({ phase: 1, mKind: 1, mHp: 1e9, mMaxHp: 1e9, heroAtkT: 5, mAtkT: 5 });
    g.autoDelay = 4;
    const used: [number, boolean][] = [];
    g.ev = { skill: (i, byPlayer) => used.push([i, byPlayer]) };
    for (let i = 0; i < 79; i++) g.tick(0.05);
    expect(used).toEqual([]);
    g.tick(0.05);
    g.tick(0.05);
    expect(used).toEqual([
      [0, false],
      [1, false],
      [2, false],
    ]);
    expect(g.s.skillPower).toEqual([1, 1, 1]);
    expect(g.s.shield).toBeCloseTo(0.3 * 50, 9);
  });
});

describe("new journeys and Scar Marks", () => {
  it.each([
    [50, false, 0],
    [51, true, 10],
    [101, true, Math.floor(10 * 2 ** 2.5)],
  ])("with a highest wave of %i a journey is %s, worth %i marks", (maxWave, can, marks) => {
    const g = gameWith({ wave: maxWave, maxWave });
    expect(g.canPrestige()).toBe(can);
    expect(g.prestige()).toBe(marks);
    expect(g.s.marks).toBe(marks);
  });

  it("resets the run but keeps the hero, its gear, perks and lifetime", () => {
    const sword = itemOf({ id: 3, slot: 0, dmg: 40 });
    const g = gameWith({
      wave: 60,
      maxWave: 70,
      farm: 60,
      level: 30,
      xp: 5,
      gold: 1e6,
      upgrades: [5, 5, 5, 5, 5, 5],
      bag: [itemOf({ id: 4 })],
      equipped: [sword, null, null],
      locked: [true, false, false],
      perks: [1, 0, 0, 8, 0],
      marks: 3,
      skillCd: [3, 4, 5],
      shield: 10,
    });
    g.s.life.kills = 900;
    const gained = g.prestige();
    const s = g.s;
    expect(gained).toBe(Math.floor(10 * (69 / 50) ** 2.5));
    expect([s.wave, s.maxWave, s.farm, s.gold, s.bag.length, s.marks, s.prestiges]).toEqual([
      41,
      41,
      0,
      0,
      0,
      3 + gained,
      1,
    ]);
    expect([s.level, s.xp, s.equipped[0], s.locked[0], s.life.kills]).toEqual([
      30,
      5,
      sword,
      true,
      900,
    ]);
    expect(s.upgrades).toEqual([0, 0, 0, 0, 0, 0]);
    expect([s.skillCd, s.shield, s.hp]).toEqual([[0, 0, 0], 0, g.stats().maxHp]);
  });

  it.each([
    [0, 0, 3],
    [0, 2, Math.floor(3 * 1.4 ** 2)],
    [3, 0, 5],
    [3, 7, Math.floor(5 * 1.7 ** 7)],
  ])("perk %i at level %i costs %i marks", (i, lv, cost) => {
    expect(C.perkCost(i, lv)).toBe(cost);
  });

  it("perks are bought with marks, head start only up to 8", () => {
    const g = gameWith({ marks: 1e9, perks: [0, 0, 0, 7, 0] });
    expect(g.buyPerk(3)).toBe(true);
    expect(g.canBuyPerk(3)).toBe(false);
    expect(g.s.marks).toBe(1e9 - Math.floor(5 * 1.7 ** 7));
    expect(g.buyPerk(0)).toBe(true);
    expect(g.stats().dmg).toBeCloseTo(5 * 1.25, 9);
  });
});

describe("rename", () => {
  it.each([
    ["  Ada  ", "Ada"],
    ["A\u0000d\u001fa\n", "Ada"],
    ["x".repeat(30), "x".repeat(20)],
    ["🐉".repeat(25), "🐉".repeat(20)],
    ["", ""],
  ])("%j becomes %j", (text, name) => {
    const g = gameWith();
    g.rename(text);
    expect(g.s.name).toBe(name);
    expect(g.important).toBe(true);
  });
});

describe("determinism", () => {
  function play(seed: number) {
    const g = new IdleWarGame(newIdleWarSave(seed, 0));
    const log: string[] = [];
    const ev: IdleWarListener = {
      heroHit: (d, c) => log.push(`h${d.toFixed(6)}${c}`),
      spawn: (b) => log.push(`s${b}`),
      drop: (it) => log.push(`d${it.rarity}`),
    };
    g.ev = ev;
    g.autoDelay = 0;
    for (let i = 0; i < 6000; i++) {
      g.tick(0.05);
      if (i % 400 === 0) g.buyMax(i % 6);
    }
    return { save: JSON.stringify(g.s), log };
  }

  it("the same seed plays the same game; another seed another", () => {
    const a = play(7);
    expect(play(7)).toEqual(a);
    expect(play(8).save).not.toBe(a.save);
  });

  it("a saved game continues its random sequence", () => {
    const whole = new IdleWarGame(newIdleWarSave(99, 0));
    for (let i = 0; i < 4000; i++) whole.tick(0.05);
    const first = new IdleWarGame(newIdleWarSave(99, 0));
    for (let i = 0; i < 2000; i++) first.tick(0.05);
    const resumed = new IdleWarGame(JSON.parse(JSON.stringify(first.s)));
    resumed.readyFor = [...first.readyFor];
    for (let i = 0; i < 2000; i++) resumed.tick(0.05);
    expect(resumed.s).toEqual(whole.s);
  });
});
