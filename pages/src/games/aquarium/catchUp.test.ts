// Catch-ups of fixed saves must land on exactly the state they always landed on: the
// catch-up is tuned for speed, and no tuning may change a single bit of its result.
import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import {
  advance,
  createAquariumGame,
  feed,
  ITEMS,
  newAquariumSave,
  newFish,
  SPECIES,
  type AquariumGame,
  type AquariumSave,
} from "./model";
import { seededRandom } from "./random";

// Catch-ups of days are fixed work; a loaded machine only makes them slow.
const SLOW = 120_000;
const DAY_MS = 86_400_000;
// Local noon, so the day and night the tank lives through are the same in every time zone.
const START = new Date(2026, 5, 10, 12, 0).getTime();

/** Every species in turn, with levels drawn from a seeded generator. */
function fullTank(): AquariumSave {
  const r = seededRandom(2026);
  const save = newAquariumSave(START);
  save.tank = 3;
  save.water = 0.62;
  save.algae = 0.31;
  save.waste = 2.4;
  save.pearls = 120.5;
  save.items = ITEMS.filter((i) => i.kind !== "tank").map((i) => i.id);
  save.background = "deep";
  save.fish = Array.from({ length: 26 }, (_, i) => ({
    ...newFish(i + 1, SPECIES[i % SPECIES.length]!.id, 60 + 31 * i, 80 + 11 * i, START, 1),
    growth: r() < 0.3 ? r() : 1,
    hunger: 0.4 + 0.6 * r(),
    mood: 0.5 + 0.5 * r(),
    glitter: r(),
  }));
  save.nextId = 27;
  save.breed = Object.fromEntries(SPECIES.map((s) => [s.id, r()]));
  return save;
}

/** The full tank with the waste at its cap, still decaying when the absence ends. */
function foulTank(): AquariumSave {
  return { ...fullTank(), waste: 1000 };
}

/** A small tank where two species are about to breed and a third is young. */
function breedingTank(): AquariumSave {
  const save = newAquariumSave(START);
  const adult = { hunger: 1, mood: 0.95 };
  save.fish = [
    { ...newFish(1, "strimling", 200, 200, START, 1), ...adult },
    { ...newFish(2, "strimling", 260, 220, START, 1), ...adult },
    { ...newFish(3, "knubbis", 320, 240, START, 1), ...adult },
    { ...newFish(4, "knubbis", 380, 260, START, 1), ...adult },
    { ...newFish(5, "lyktfisk", 440, 280, START, 0.2), hunger: 0.5 },
  ];
  save.nextId = 6;
  save.breed = { strimling: 0.97, knubbis: 1 };
  return save;
}

/** Starving young fish in a tank going foul: they go on growing once the water is spent. */
function neglectedNursery(): AquariumSave {
  const save = newAquariumSave(START);
  save.water = 0.3;
  save.algae = 0.8;
  save.waste = 6;
  save.fish = [0, 1, 2, 3, 4].map((i) => ({
    ...newFish(i + 1, SPECIES[2 * i]!.id, 100 + 60 * i, 200, START, 0.1 + 0.2 * i),
    hunger: 0.01 * i,
    mood: 0.2 + 0.05 * i,
  }));
  save.nextId = 6;
  return save;
}

/** Starving fish in clean water among every plant and decor: content enough to earn at first. */
function hungryInCleanWater(): AquariumSave {
  const save = newAquariumSave(START);
  save.tank = 2;
  save.items = ITEMS.filter((i) => i.kind !== "tank").map((i) => i.id);
  save.fish = Array.from({ length: 12 }, (_, i) => ({
    ...newFish(i + 1, SPECIES[i % SPECIES.length]!.id, 60 + 50 * i, 150, START, 1),
    hunger: 0,
    mood: 0.3 + 0.01 * i,
  }));
  save.nextId = 13;
  return save;
}

/** The state with its times taken from the start, so it reads the same in every time zone. */
function settled(game: AquariumGame): unknown {
  const s = game.state;
  return {
    ...s,
    lastSeen: s.lastSeen - START,
    created: s.created - START,
    fish: s.fish.map((f) => ({ ...f, born: f.born - START })),
  };
}

const EXPECTED = JSON.parse(
  readFileSync(new URL("./catchUp.expected.json", import.meta.url), "utf8"),
) as Record<string, unknown>;

describe("a catch-up gives exactly the state it always gave", () => {
  it.each([
    ["a full tank away for nine days", fullTank, 9 * DAY_MS, 0],
    [
      "a small tank with breeding away for two days and a short last tick",
      breedingTank,
      2 * DAY_MS + 3_500,
      0,
    ],
    ["a small tank fed just before an absence of a little over 5 s", breedingTank, 5_001, 6],
    ["a full tank with all the waste it can hold away for three days", foulTank, 3 * DAY_MS, 0],
    [
      "starving young fish in a tank going foul, away three days and 7.5 s",
      neglectedNursery,
      3 * DAY_MS + 7_500,
      0,
    ],
    [
      "starving fish in clean water among every plant and decor, away four days",
      hungryInCleanWater,
      4 * DAY_MS,
      0,
    ],
  ] as const)(
    "%s",
    (name, save, gap, flakes) => {
      const game = createAquariumGame(save(), 900, 600, 77);
      feed(game, 300, 120, flakes);
      const report = advance(game, START + gap);
      const got = JSON.parse(JSON.stringify({ state: settled(game), report })) as unknown;
      expect(got).toStrictEqual(EXPECTED[name]);
    },
    SLOW,
  );
});
