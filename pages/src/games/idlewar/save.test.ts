import { describe, expect, it } from "vitest";
import { IdleWarGame } from "./game";
import { loadIdleWarSave, newIdleWarSave, type IdleWarSave } from "./save";
import { NOW, itemOf } from "./testGame";

// A save with something in every list, played for a while.
function playedSave(): IdleWarSave {
  const g = new IdleWarGame(newIdleWarSave(5, NOW));
  g.s.upgrades = [30, 30, 3, 3, 3, 3];
  for (let i = 0; i < 4000; i++) g.tick(0.05);
  g.s.bag.push(itemOf({ id: 900, slot: 2, crit: 0.02 }));
  g.s.nextItemId = 901;
  g.s.name = "Ada";
  return JSON.parse(JSON.stringify(g.s));
}

type Mutation = (o: Record<string, any>) => void;

describe("loading a save", () => {
  it("a new game holds the start seed unsigned and signed", () => {
    const s = newIdleWarSave(0xfedcba98, NOW);
    expect([s.seed, s.rng, s.lastSeen]).toEqual([0xfedcba98, 0xfedcba98 | 0, NOW]);
    expect(Object.keys(s)).toEqual([
      "version",
      "seed",
      "rng",
      "lastSeen",
      "time",
      "name",
      "level",
      "xp",
      "hp",
      "gold",
      "wave",
      "maxWave",
      "kills",
      "farm",
      "phase",
      "phaseT",
      "heroAtkT",
      "bossT",
      "mKind",
      "mHp",
      "mMaxHp",
      "mDmg",
      "mAtkT",
      "upgrades",
      "equipped",
      "locked",
      "bag",
      "nextItemId",
      "skillCd",
      "skillActive",
      "skillPower",
      "shield",
      "marks",
      "perks",
      "prestiges",
      "life",
    ]);
  });

  it("a stored game, as object or text, loads as it was", () => {
    const save = playedSave();
    expect(save.bag.length + save.equipped.filter(Boolean).length).toBeGreaterThan(1);
    for (const value of [save, JSON.stringify(save)]) {
      const loaded = loadIdleWarSave(value, 1, NOW);
      expect(loaded.fresh).toBe(false);
      expect(loaded.save).toEqual(save);
      expect(JSON.stringify(loaded.save)).toBe(JSON.stringify(save));
    }
  });

  it("an rng stored unsigned is read as a signed 32-bit value", () => {
    const save = { ...newIdleWarSave(1, NOW), rng: 4294967295 };
    expect(loadIdleWarSave(save, 1, NOW).save.rng).toBe(-1);
  });

  it("raises the highest waves to the current one", () => {
    const save = { ...newIdleWarSave(1, NOW), wave: 30, maxWave: 20 };
    const loaded = loadIdleWarSave(save, 1, NOW).save;
    expect([loaded.maxWave, loaded.life.bestWave]).toEqual([30, 30]);
  });

  it("keeps only the known fields and a next item id past every held one", () => {
    const save: Record<string, unknown> = {
      ...newIdleWarSave(1, NOW),
      bag: [{ ...itemOf({ id: 77 }), extra: "x" }],
      nextItemId: 3,
      extra: { a: 1 },
    };
    const loaded = loadIdleWarSave(JSON.parse(JSON.stringify(save)), 1, NOW).save;
    expect("extra" in loaded).toBe(false);
    expect("extra" in loaded.bag[0]!).toBe(false);
    expect(loaded.nextItemId).toBe(78);
  });

  const cases: [string, Mutation][] = [
    ["a version of 2", (o) => (o.version = 2)],
    ["an mKind of 3", (o) => (o.mKind = 3)],
    ["a name of 41 characters", (o) => (o.name = "n".repeat(41))],
    ["a name that is not text", (o) => (o.name = 5)],
    [
      "21 items in the bag",
      (o) => (o.bag = Array.from({ length: 21 }, (_, i) => itemOf({ id: i + 50 }))),
    ],
    ["a bag that is not a list", (o) => (o.bag = {})],
    ["a level that is not whole", (o) => (o.level = 1.5)],
    ["a level of 0", (o) => (o.level = 0)],
    ["a number stored as text", (o) => (o.gold = "12")],
    ["gold below 0", (o) => (o.gold = -1)],
    ["gold beyond 1e300", (o) => (o.gold = 1e301)],
    ["a wave beyond ten million", (o) => (o.wave = 10_000_001)],
    ["kills above 1000", (o) => (o.kills = 1001)],
    ["a missing field", (o) => delete o.phaseT],
    ["an rng beyond 32 bits", (o) => (o.rng = 4294967296)],
    ["a seed below 0", (o) => (o.seed = -1)],
    ["five upgrades", (o) => (o.upgrades = [0, 0, 0, 0, 0])],
    ["a perk list with a null", (o) => (o.perks = [0, 0, null, 0, 0])],
    ["two slots only", (o) => (o.equipped = [null, null])],
    ["armour worn as weapon", (o) => (o.equipped = [itemOf({ slot: 1 }), null, null])],
    ["an item with a base its slot lacks", (o) => (o.bag = [itemOf({ slot: 2, base: 3 })])],
    ["an item with a reduction of 0.95", (o) => (o.bag = [itemOf({ slot: 1, red: 0.95 })])],
    ["an item id that is not whole", (o) => (o.bag = [itemOf({ id: 1.5 })])],
    ["an item that is a list", (o) => (o.bag = [[1, 2]])],
    ["two items with one id", (o) => (o.bag = [itemOf({ id: 4 }), itemOf({ id: 4, slot: 1 })])],
    ["a locked flag that is not true or false", (o) => (o.locked = [0, false, false])],
    ["a skill power of 11", (o) => (o.skillPower = [1, 11, 1])],
    ["a life that is a list", (o) => (o.life = [])],
    ["a best wave of 0", (o) => (o.life.bestWave = 0)],
    ["marks that are not whole", (o) => (o.marks = 2.5)],
    ["lastSeen beyond 1e15", (o) => (o.lastSeen = 1e16)],
  ];

  it.each(cases)("%s loads as a new game", (_name, mutate) => {
    const stored = playedSave() as unknown as Record<string, any>;
    mutate(stored);
    const loaded = loadIdleWarSave(JSON.stringify(stored), 123, NOW + 5);
    expect(loaded.fresh).toBe(true);
    expect(loaded.save).toEqual(newIdleWarSave(123, NOW + 5));
  });

  it.each([
    ["unreadable text", "{version: 1"],
    ["null", null],
    ["a list", []],
    ["a number", 1],
    ["an own __proto__ key", JSON.parse('{"__proto__": {"version": 1}}')],
  ])("%s loads as a new game", (_name, value) => {
    expect(loadIdleWarSave(value, 9, NOW)).toEqual({ save: newIdleWarSave(9, NOW), fresh: true });
  });
});
