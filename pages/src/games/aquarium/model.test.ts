import { describe, expect, it } from "vitest";

// Catch-ups of days and long step runs are fixed work; a loaded machine only makes them slow.
const SLOW = 120_000;
import {
  advance,
  capacityOf,
  changeWater,
  collectAllPearls,
  collectPearlAt,
  createAquariumGame,
  dayFactor,
  ecologyTick,
  feed,
  fishAt,
  ITEMS,
  loadAquariumSave,
  motionOf,
  newAquariumSave,
  newFish,
  purchase,
  renameFish,
  SPECIES,
  STEP_MS,
  wipeAlgae,
  type AquariumGame,
  type AquariumSave,
} from "./model";

const NOON = new Date(2026, 5, 10, 12, 0).getTime();
const MIDNIGHT = new Date(2026, 5, 10, 23, 30).getTime();
const DAY_MS = 86_400_000;

function gameAt(now: number, change?: (save: AquariumSave) => void): AquariumGame {
  const save = newAquariumSave(now);
  change?.(save);
  return createAquariumGame(save);
}

describe("the catalogue", () => {
  it("holds the species in shop order with their prices and looks", () => {
    expect(SPECIES.map((s) => [s.id, s.price, s.size, s.speed])).toEqual([
      ["strimling", 35, 30, 95],
      ["knubbis", 35, 32, 60],
      ["lyktfisk", 45, 24, 90],
      ["slojsimmare", 80, 40, 48],
      ["maneskiva", 120, 46, 45],
      ["prickboll", 170, 38, 38],
      ["sandslingra", 240, 64, 52],
      ["pilhaj", 330, 58, 110],
      ["korallprins", 460, 38, 55],
      ["stjarnglim", 650, 52, 55],
    ]);
    expect(SPECIES.filter((s) => s.glow).map((s) => s.id)).toEqual(["lyktfisk", "stjarnglim"]);
    expect(SPECIES.filter((s) => s.longFins).map((s) => s.id)).toEqual([
      "slojsimmare",
      "maneskiva",
      "stjarnglim",
    ]);
  });

  it("holds every item with its kind and price", () => {
    expect(ITEMS.map((i) => `${i.kind}:${i.id}:${i.price}`)).toEqual([
      "plant:grass:25",
      "plant:kelp:40",
      "plant:fern:60",
      "plant:rosette:90",
      "plant:redweed:140",
      "decor:rock:30",
      "decor:driftwood:70",
      "decor:chest:120",
      "decor:coral:180",
      "decor:amphora:220",
      "decor:castle:400",
      "background:lagoon:0",
      "background:deep:150",
      "background:jungle:250",
      "background:sunset:400",
      "tank:tank0:0",
      "tank:tank1:260",
      "tank:tank2:700",
      "tank:tank3:1600",
    ]);
  });
});

describe("a new tank", () => {
  it("holds the starter fish and items", () => {
    const save = newAquariumSave(NOON);
    expect(save.fish.map((f) => [f.id, f.species, f.x, f.y, f.growth, f.hunger, f.mood])).toEqual([
      [1, "strimling", 200, 200, 1, 0.8, 0.8],
      [2, "strimling", 360, 320, 1, 0.8, 0.8],
      [3, "knubbis", 520, 200, 1, 0.8, 0.8],
    ]);
    expect(save).toMatchObject({
      version: 1,
      lastSeen: NOON,
      created: NOON,
      pearls: 0,
      totalPearls: 0,
      water: 1,
      algae: 0,
      waste: 0,
      nextId: 4,
      items: ["grass", "rock", "lagoon"],
      background: "lagoon",
      tank: 0,
      breed: {},
    });
    expect(Object.keys(save)).toEqual([
      "version",
      "lastSeen",
      "created",
      "pearls",
      "totalPearls",
      "water",
      "algae",
      "waste",
      "fish",
      "nextId",
      "items",
      "background",
      "tank",
      "breed",
    ]);
    expect(capacityOf(save)).toBe(8);
  });
});

describe("loading a stored save", () => {
  const good = () =>
    JSON.parse(JSON.stringify(newAquariumSave(NOON - 1000))) as Record<string, unknown>;
  const isNewTank = (save: AquariumSave) => {
    expect(save.lastSeen).toBe(NOON);
    expect(save.fish.map((f) => f.id)).toEqual([1, 2, 3]);
    expect(save.pearls).toBe(0);
  };

  it.each<[string, unknown]>([
    ["null", null],
    ["a number", 42],
    ["a list", [1, 2]],
    ["broken JSON text", "{not json"],
    ["version 2", { ...good(), version: 2 }],
    ["version as text", { ...good(), version: "1" }],
    ["lastSeen 0", { ...good(), lastSeen: 0 }],
    ["lastSeen as text", { ...good(), lastSeen: "123" }],
    ["fish not a list", { ...good(), fish: { 0: {} } }],
    ["only unknown species", { ...good(), fish: [{ id: 1, species: "shark" }, { id: 2 }, "fish"] }],
  ])("gives a new tank for %s", (_name, value) => {
    isNewTank(loadAquariumSave(value, NOON));
  });

  it("reads a save stored as JSON text", () => {
    const stored = { ...good(), pearls: 77 };
    expect(loadAquariumSave(JSON.stringify(stored), NOON).pearls).toBe(77);
  });

  it.each<[string, Record<string, unknown>, Partial<AquariumSave>]>([
    ["pearls as text count as missing", { pearls: "50" }, { pearls: 0 }],
    ["a tank of 2.6 rounds to 3", { tank: 2.6 }, { tank: 3 }],
    ["a tank of 7 clamps to 3", { tank: 7 }, { tank: 3 }],
    ["a negative tank clamps to 0", { tank: -2 }, { tank: 0 }],
    ["non-finite water takes the default", { water: Infinity }, { water: 1 }],
    ["algae above 1 clamp", { algae: 5 }, { algae: 1 }],
    ["waste clamps to 1000", { waste: 1e9 }, { waste: 1000 }],
    ["negative pearls clamp to 0", { pearls: -10 }, { pearls: 0 }],
    ["a future lastSeen becomes now", { lastSeen: NOON + DAY_MS }, { lastSeen: NOON }],
    ["a future created becomes now", { created: NOON + 5 }, { created: NOON }],
    ["an unowned background falls back", { background: "deep" }, { background: "lagoon" }],
    [
      "a tank id is not a background",
      { background: "tank1", items: ["tank1"] },
      { background: "lagoon" },
    ],
    [
      "an owned background stays in use",
      { background: "deep", items: ["deep"] },
      { background: "deep", items: ["grass", "rock", "lagoon", "deep"] },
    ],
    [
      "items keep the starters, drop tanks, unknowns and repeats",
      { items: ["kelp", "tank1", "kelp", 7, "unicorn", "rock", "castle"] },
      { items: ["grass", "rock", "lagoon", "kelp", "castle"] },
    ],
    [
      "items not a list give the starters",
      { items: "kelp" },
      { items: ["grass", "rock", "lagoon"] },
    ],
    [
      "breed keeps known species, clamped",
      { breed: { knubbis: 3, shark: 0.5, pilhaj: "x", strimling: 0.25 } },
      { breed: { knubbis: 1, pilhaj: 0, strimling: 0.25 } },
    ],
    ["breed as a list is empty", { breed: [0.5] }, { breed: {} }],
  ])("repairs: %s", (_name, change, expected) => {
    expect(loadAquariumSave({ ...good(), ...change }, NOON)).toMatchObject(expected);
  });

  it("repairs each fish field by field", () => {
    const save = loadAquariumSave(
      {
        ...good(),
        fish: [
          {
            id: 5,
            species: "pilhaj",
            name: "x".repeat(40),
            born: NOON + 1e6,
            hunger: NaN,
            mood: 9,
            growth: "1",
            x: -1e9,
            y: 20_000,
            vx: 900,
            vy: -900,
            glitter: null,
          },
          { species: "knubbis" },
        ],
      },
      NOON,
    );
    expect(save.fish[0]).toEqual({
      id: 5,
      species: "pilhaj",
      name: "x".repeat(24),
      born: NOON,
      hunger: 0.6,
      mood: 1,
      growth: 1,
      x: -10_000,
      y: 10_000,
      vx: 500,
      vy: -500,
      glitter: 0,
    });
    expect(save.fish[1]).toMatchObject({
      id: 6,
      name: "",
      hunger: 0.6,
      mood: 0.6,
      growth: 1,
      x: 300,
      y: 300,
    });
    expect(save.nextId).toBe(7);
  });

  it.each<[string, unknown[], unknown, number[], number]>([
    ["duplicate ids: the second is renumbered", [9, 9], 2, [9, 10], 11],
    ["a stored nextId above the ids is kept", [1, 2], 50, [1, 2], 50],
    [
      "bad ids are numbered from nextId in order",
      [0, -3, 2.5, "4", 3],
      10,
      [10, 11, 12, 13, 3],
      14,
    ],
    ["a huge id is renumbered", [1e300, 1], 1, [2, 1], 3],
    [
      "a whole id above a billion is kept",
      [5_000_000_000, 1],
      1,
      [5_000_000_000, 1],
      5_000_000_001,
    ],
    [
      "the largest id that still counts up exactly is kept",
      [Number.MAX_SAFE_INTEGER],
      1,
      [Number.MAX_SAFE_INTEGER],
      2 ** 53,
    ],
    ["a broken nextId counts as 1", [4], Infinity, [4], 5],
  ])("gives fish ids: %s", (_name, ids, nextId, expectedIds, expectedNext) => {
    const fish = ids.map((id) => ({ id, species: "knubbis" }));
    const save = loadAquariumSave({ ...good(), fish, nextId }, NOON);
    expect(save.fish.map((f) => f.id)).toEqual(expectedIds);
    expect(save.nextId).toBe(expectedNext);
  });

  it("takes at most 40 fish", () => {
    const fish = Array.from({ length: 60 }, (_, i) => ({ id: i + 1, species: "lyktfisk" }));
    const save = loadAquariumSave({ ...good(), fish }, NOON);
    expect(save.fish.map((f) => f.id)).toEqual(Array.from({ length: 40 }, (_, i) => i + 1));
  });

  it("never throws on values whose reading fails", () => {
    const hostile = {
      ...good(),
      get fish(): unknown {
        throw new Error("boom");
      },
    };
    isNewTank(loadAquariumSave(hostile, NOON));
  });
});

describe("the day factor by local hour", () => {
  it.each([
    [0, 0, 0],
    [5, 59, 0],
    [6, 0, 0],
    [7, 0, 0.5],
    [8, 0, 1],
    [12, 0, 1],
    [19, 59, 1],
    [20, 0, 1],
    [21, 0, 0.5],
    [21, 30, 0.25],
    [22, 0, 0],
    [23, 0, 0],
  ])("%i:%i gives %f", (hour, minute, factor) => {
    expect(dayFactor(new Date(2026, 2, 3, hour, minute).getTime())).toBeCloseTo(factor, 10);
  });
});

describe("the clock", () => {
  it.each([
    ["an absence of 4 s is stepped through live", 4_000, 120, undefined],
    ["a frame after 100 ms takes 3 steps", 100, 3, undefined],
    ["a long frame takes at most 300 steps (capped by the gap rule first)", 5_000, 150, undefined],
  ])("%s", (_name, gap, ticks, report) => {
    const game = gameAt(NOON);
    expect(advance(game, NOON + gap)).toBe(report);
    expect(game.world.tick).toBe(ticks);
    expect(game.state.lastSeen).toBeCloseTo(NOON + ticks * STEP_MS, 0);
  });

  it("takes a clock set back by 10 minutes as the new present without simulating", () => {
    const game = gameAt(NOON);
    const before = JSON.stringify(game.state.fish);
    expect(advance(game, NOON - 600_000)).toBeUndefined();
    expect(game.state.lastSeen).toBe(NOON - 600_000);
    expect(game.world.tick).toBe(0);
    expect(JSON.stringify(game.state.fish)).toBe(before);
  });

  it("catches up a gap of more than 5 s without moving fish", () => {
    const game = gameAt(NOON);
    const report = advance(game, NOON + 5_001);
    expect(report?.ms).toBe(5_001);
    expect(game.world.tick).toBe(0);
    expect(game.state.lastSeen).toBe(NOON + 5_001);
  });

  it(
    "simulates at most 7 days of a 30-day absence and reports the whole gap",
    () => {
      const thirty = gameAt(NOON);
      const seven = gameAt(NOON);
      const report = advance(thirty, NOON + 30 * DAY_MS);
      advance(seven, NOON + 7 * DAY_MS);
      expect(report?.ms).toBe(30 * DAY_MS);
      expect(thirty.state.lastSeen).toBe(NOON + 30 * DAY_MS);
      expect(thirty.state.water).toBe(seven.state.water);
      expect(thirty.state.pearls).toBe(seven.state.pearls);
      expect(thirty.state.fish).toEqual(seven.state.fish);
    },
    SLOW,
  );

  it(
    "reports what the absence did",
    () => {
      const game = gameAt(NOON);
      const flakes = feed(game, 300, 100, 4);
      const report = advance(game, NOON + 3 * DAY_MS);
      expect(flakes).toBe(4);
      expect(game.world.flakes.some((f) => f.active)).toBe(false);
      expect(report).toMatchObject({ waterBefore: 1, births: 0 });
      expect(report!.pearls).toBeGreaterThan(0);
      expect(report!.pearls).toBeCloseTo(game.state.pearls, 9);
      expect(report!.waterAfter).toBe(game.state.water);
      expect(report!.waterAfter).toBeLessThan(1);
      expect(report!.algaeAfter).toBe(game.state.algae);
      // Three days without food leaves every fish hungry.
      expect(report!.hungry).toBe(3);
    },
    SLOW,
  );

  it("gives an adult at full contentment and full day 4 pearls an hour", () => {
    const save = newAquariumSave(NOON);
    save.fish = [{ ...save.fish[0]!, mood: 1, hunger: 1 }];
    save.water = 1;
    ecologyTick(save, 3600, NOON);
    expect(save.pearls).toBeCloseTo(4, 9);
    expect(save.totalPearls).toBeCloseTo(4, 9);
  });

  it(
    "keeps the same seed and inputs to the same state after 10,000 steps",
    () => {
      const run = () => {
        const game = gameAt(NOON);
        let now = NOON;
        for (let i = 0; i < 10_000; i++) {
          now += STEP_MS;
          if (i % 700 === 0) feed(game, 150 + (i % 500), 120);
          if (i === 4000) purchase(game, "lyktfisk", now);
          advance(game, now);
        }
        return {
          state: game.state,
          flakes: game.world.flakes,
          rng: game.world.rngState,
          motion: [...game.world.motion],
        };
      };
      const a = run();
      expect(JSON.stringify(run())).toBe(JSON.stringify(a));
      expect(a.state.fish.every((f) => Number.isFinite(f.x) && Number.isFinite(f.y))).toBe(true);
    },
    SLOW,
  );
});

describe("fish behaviour", () => {
  it.each([
    ["ignores flakes when nearly full and rests in its layer", 0.95, false],
    ["chases flakes when half full", 0.5, true],
  ])("at night a fish %s", (_name, hunger, chases) => {
    const game = gameAt(MIDNIGHT, (save) => {
      save.fish = [{ ...save.fish[0]!, hunger, mood: 0.9, x: 450, y: 300 }];
    });
    expect(game.world.day).toBe(0);
    feed(game, 450, 100, 4);
    advance(game, MIDNIGHT + 2_000);
    const fish = game.state.fish[0]!;
    const motion = motionOf(game, fish);
    if (chases) {
      expect(fish.hunger).toBeGreaterThan(0.6);
    } else {
      expect(motion.sleep).toBeGreaterThan(0.9);
      expect(fish.hunger).toBeCloseTo(0.95, 3);
    }
  });

  it("eats a flake it reaches", () => {
    const game = gameAt(NOON, (save) => {
      save.fish = [{ ...save.fish[0]!, hunger: 0.5, x: 450, y: 300 }];
    });
    feed(game, 450, 300, 1);
    advance(game, NOON + 1_000);
    expect(game.state.fish[0]!.hunger).toBeCloseTo(0.62, 3);
    expect(game.world.events).toContainEqual({ type: "ate", fishId: 1 });
  });

  it("lets a flake on the bottom rot into waste after 20 s", () => {
    const game = gameAt(MIDNIGHT, (save) => {
      for (const f of save.fish) f.hunger = 1;
    });
    feed(game, 800, 500, 1);
    let now = MIDNIGHT;
    for (let i = 0; i < 40; i++) advance(game, (now += 1_000));
    expect(game.world.flakes.some((f) => f.active)).toBe(false);
    expect(game.state.waste).toBeCloseTo(0.15, 2);
  });
});

describe("breeding", () => {
  const breeder = (save: AquariumSave, species: string, count: number) => {
    save.fish = Array.from({ length: count }, (_, i) => ({
      ...newFish(i + 1, species, 300 + i, 300, NOON, 1),
      mood: 0.9,
      hunger: 1,
    }));
    save.nextId = count + 1;
  };

  it("adds a newborn at the first ready parent when progress completes", () => {
    const save = newAquariumSave(NOON);
    breeder(save, "lyktfisk", 2);
    save.fish[1]!.x = 500;
    save.breed = { lyktfisk: 1 - 1 / 36_000 };
    const game = createAquariumGame(save);
    ecologyTick(save, 1, NOON, game.world);
    expect(save.fish).toHaveLength(3);
    expect(save.fish[2]).toMatchObject({
      id: 3,
      species: "lyktfisk",
      growth: 0,
      x: 300,
      born: NOON,
      hunger: 0.8,
    });
    expect(save.breed.lyktfisk).toBe(0);
    expect(save.nextId).toBe(4);
    expect(game.world.events).toContainEqual({ type: "birth", fishId: 3 });
  });

  it.each([
    ["a single ready fish keeps its progress", "knubbis", 1, 0, 0.5, 0.5, 1],
    ["a species with 4 fish never breeds", "knubbis", 4, 0, 1, 1, 4],
    ["a full small tank (6 fish) adds no fish", "knubbis", 3, 3, 1, 1, 6],
    ["a tank of 5 fish still breeds", "knubbis", 3, 2, 1, 0, 6],
  ])("%s", (_name, species, ready, others, progress, progressAfter, fishAfter) => {
    const save = newAquariumSave(NOON);
    breeder(save, species, ready);
    for (let i = 0; i < others; i++)
      save.fish.push(newFish(save.nextId++, "pilhaj", 100, 100, NOON, 0.5));
    save.breed = { [species]: progress };
    ecologyTick(save, 1, NOON);
    expect(save.breed[species]).toBeCloseTo(progressAfter, 12);
    expect(save.fish).toHaveLength(fishAfter);
  });

  it(
    "breeds during a catch-up and counts the births in the report",
    () => {
      const save = newAquariumSave(NOON);
      breeder(save, "strimling", 2);
      save.breed = { strimling: 0.9 };
      const game = createAquariumGame(save);
      const report = advance(game, NOON + 2 * DAY_MS);
      expect(report?.births).toBeGreaterThanOrEqual(1);
      expect(save.fish.length).toBe(2 + report!.births);
    },
    SLOW,
  );

  it(
    "grows a newborn to an adult in 8 hours at full fullness",
    () => {
      const save = newAquariumSave(NOON);
      save.fish = [{ ...newFish(1, "knubbis", 300, 300, NOON, 0), hunger: 1 }];
      for (let t = 0; t < 8 * 3600; t += 10) {
        save.fish[0]!.hunger = 1;
        ecologyTick(save, 10, NOON);
      }
      expect(save.fish[0]!.growth).toBe(1);
    },
    SLOW,
  );
});

describe("purchases", () => {
  it.each<[string, string, (s: AquariumSave) => void, string, number]>([
    ["a species with the pearls", "pilhaj", (s) => (s.pearls = 400), "ok", 70],
    ["a species without enough pearls", "pilhaj", (s) => (s.pearls = 329.5), "pearls", 329.5],
    ["a species into a full tank", "knubbis", (s) => fill(s, 8, 1000), "full", 1000],
    ["a species into a tank with room", "knubbis", (s) => fill(s, 7, 1000), "ok", 965],
    ["tank2 while owning level 0", "tank2", (s) => (s.pearls = 5000), "order", 5000],
    [
      "tank1 while owning level 1",
      "tank1",
      (s) => ((s.pearls = 5000), (s.tank = 1)),
      "owned",
      5000,
    ],
    ["the next tank", "tank1", (s) => (s.pearls = 260), "ok", 0],
    ["the next tank without pearls", "tank1", (s) => (s.pearls = 259), "pearls", 259],
    ["an owned plant", "grass", (s) => (s.pearls = 500), "owned", 500],
    ["an owned background is chosen for free", "lagoon", (s) => (s.background = "lagoon"), "ok", 0],
    ["a new decor", "castle", (s) => (s.pearls = 400), "ok", 0],
    ["an unknown id", "unicorn", (s) => (s.pearls = 400), "unknown", 400],
    ["the tiny tolerance on the price", "kelp", (s) => (s.pearls = 40 - 1e-10), "ok", 0],
  ])("%s", (_name, id, setUp, result, pearlsAfter) => {
    const game = gameAt(NOON, setUp);
    expect(purchase(game, id, NOON)).toBe(result);
    expect(game.state.pearls).toBeCloseTo(pearlsAfter, 6);
  });

  function fill(save: AquariumSave, count: number, pearls: number) {
    while (save.fish.length < count)
      save.fish.push(newFish(save.nextId++, "knubbis", 100, 100, NOON, 1));
    save.pearls = pearls;
  }

  it("puts a bought fish at the surface swimming down", () => {
    const game = gameAt(NOON, (s) => (s.pearls = 100));
    purchase(game, "lyktfisk", NOON + 5);
    expect(game.state.fish[3]).toMatchObject({
      id: 4,
      species: "lyktfisk",
      y: 94,
      vy: 30,
      growth: 1,
      born: NOON + 5,
    });
    expect(game.state.fish[3]!.x).toBeGreaterThanOrEqual(60);
    expect(game.state.fish[3]!.x).toBeLessThanOrEqual(840);
  });

  it("switches between owned backgrounds and uses a bought one", () => {
    const game = gameAt(NOON, (s) => (s.pearls = 150));
    expect(purchase(game, "deep", NOON)).toBe("ok");
    expect(game.state).toMatchObject({ background: "deep", pearls: 0 });
    expect(purchase(game, "lagoon", NOON)).toBe("ok");
    expect(game.state.background).toBe("lagoon");
    expect(game.state.items).toEqual(["grass", "rock", "lagoon", "deep"]);
  });

  it.each([
    [0, 8],
    [1, 12],
    [2, 18],
    [3, 26],
  ])("tank level %i holds %i fish", (tank, capacity) => {
    expect(capacityOf({ ...newAquariumSave(NOON), tank })).toBe(capacity);
  });
});

describe("other actions", () => {
  it("drops no more flakes than the pool holds", () => {
    const game = gameAt(NOON);
    let dropped = 0;
    for (let i = 0; i < 20; i++) dropped += feed(game, 100, 100, 4);
    expect(dropped).toBe(64);
    expect(feed(game, 100, 100)).toBe(0);
  });

  it("collects the nearest pearl within reach, or all of them", () => {
    const game = gameAt(NOON);
    const place = (i: number, x: number) =>
      Object.assign(game.world.glitters[i]!, { active: true, x, y: 200, value: 2 });
    place(0, 100);
    place(1, 110);
    place(2, 400);
    expect(collectPearlAt(game, 112, 200)).toBe(2);
    expect(game.world.glitters[1]!.active).toBe(false);
    expect(collectPearlAt(game, 300, 200)).toBe(0);
    expect(collectAllPearls(game)).toBe(4);
    expect(game.state).toMatchObject({ pearls: 6, totalPearls: 6 });
  });

  it("finds the fish under a point", () => {
    const game = gameAt(NOON);
    expect(fishAt(game, 362, 322)?.id).toBe(2);
    expect(fishAt(game, 700, 500)).toBeUndefined();
  });

  it.each([
    ["a whole wipe", 0.5, 0.7, 1, 0, 0.75],
    ["a partial wipe", 0.5, 0.7, 0.2, 0.3, 0.71],
    ["a negative wipe changes nothing", 0.5, 0.7, -3, 0.5, 0.7],
    ["a wipe never lifts water above 1", 0.1, 0.99, 1, 0, 1],
  ])("wipes algae: %s", (_name, algae, water, amount, algaeAfter, waterAfter) => {
    const save = { ...newAquariumSave(NOON), algae, water };
    wipeAlgae(save, amount);
    expect(save.algae).toBeCloseTo(algaeAfter, 12);
    expect(save.water).toBeCloseTo(waterAfter, 12);
  });

  it("changes the water and clears only flakes on the bottom", () => {
    const game = gameAt(NOON, (s) => Object.assign(s, { water: 0.2, waste: 3 }));
    feed(game, 100, 100, 2);
    game.world.flakes[0]!.bottomT = 1;
    changeWater(game);
    expect(game.state).toMatchObject({ water: 1, waste: 0 });
    expect(game.world.flakes.slice(0, 2).map((f) => f.active)).toEqual([false, true]);
  });

  it.each([
    [
      "a long name with a line break",
      "Ann\nabelle the magnificent fish!",
      "Annabelle the magnificen",
    ],
    ["white space around", "  Bubbles \t", "Bubbles"],
    ["control characters only", "\u0001\u0002", ""],
  ])("renames: %s", (_name, text, name) => {
    const save = newAquariumSave(NOON);
    renameFish(save, 2, text);
    expect(save.fish[1]!.name).toBe(name);
    renameFish(save, 99, "nobody");
  });
});
