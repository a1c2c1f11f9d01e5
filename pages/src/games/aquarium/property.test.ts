// Random action sequences over random, often hostile, saves: the tank must stay sound.
import { describe, expect, it } from "vitest";
import {
  advance,
  capacityOf,
  changeWater,
  collectAllPearls,
  collectPearlAt,
  createAquariumGame,
  feed,
  fishAt,
  FLAKE_POOL,
  GLITTER_POOL,
  ITEMS,
  loadAquariumSave,
  MAX_STORED_FISH,
  purchase,
  renameFish,
  resizeWorld,
  SPECIES,
  wipeAlgae,
  type AquariumGame,
} from "./model";
import { seededRandom } from "./random";

const NOON = new Date(2026, 5, 10, 12, 0).getTime();

const WILD: unknown[] = [
  null,
  undefined,
  true,
  -1,
  0,
  0.5,
  1,
  2.6,
  1e308,
  -1e308,
  NaN,
  Infinity,
  -Infinity,
  "",
  "7",
  "knubbis",
  "lagoon",
  [],
  [1],
  {},
  { __proto__: null },
];

function pick<T>(r: () => number, list: readonly T[]): T {
  return list[Math.floor(r() * list.length)] as T;
}

function randomValue(r: () => number, depth = 0): unknown {
  if (depth < 2 && r() < 0.15)
    return Array.from({ length: Math.floor(r() * 4) }, () => randomValue(r, depth + 1));
  if (depth < 2 && r() < 0.1) return { a: randomValue(r, depth + 1) };
  return pick(r, WILD);
}

function randomFish(r: () => number): unknown {
  if (r() < 0.1) return randomValue(r);
  const fish: Record<string, unknown> = {
    id: r() < 0.7 ? 1 + Math.floor(r() * 12) : randomValue(r),
    species: r() < 0.85 ? pick(r, SPECIES).id : randomValue(r),
  };
  for (const key of ["name", "born", "hunger", "mood", "growth", "x", "y", "vx", "vy", "glitter"]) {
    if (r() < 0.6) fish[key] = r() < 0.5 ? r() * 2 - 0.5 : randomValue(r);
  }
  return fish;
}

function randomSave(r: () => number): unknown {
  if (r() < 0.05) return randomValue(r);
  const save: Record<string, unknown> = {
    version: r() < 0.9 ? 1 : randomValue(r),
    lastSeen: r() < 0.9 ? NOON - r() * 20 * 86_400_000 : randomValue(r),
    fish:
      r() < 0.9
        ? Array.from({ length: Math.floor(r() * 50) }, () => randomFish(r))
        : randomValue(r),
  };
  const numbers = ["created", "pearls", "totalPearls", "water", "algae", "waste", "nextId", "tank"];
  for (const key of numbers)
    if (r() < 0.7) save[key] = r() < 0.5 ? r() * 3000 - 500 : randomValue(r);
  if (r() < 0.7)
    save.items = Array.from({ length: Math.floor(r() * 8) }, () =>
      r() < 0.6 ? pick(r, ITEMS).id : randomValue(r),
    );
  if (r() < 0.5) save.background = r() < 0.7 ? pick(r, ITEMS).id : randomValue(r);
  if (r() < 0.5) save.breed = { [pick(r, SPECIES).id]: randomValue(r), junk: 1 };
  return r() < 0.2 ? JSON.stringify(save) : save;
}

function expectSound(game: AquariumGame, loadedFish: number) {
  const { state, world } = game;
  const levels = [state.water, state.algae, ...Object.values(state.breed)];
  for (const fish of state.fish) levels.push(fish.hunger, fish.mood, fish.growth, fish.glitter);
  for (const level of levels) {
    expect(level).toBeGreaterThanOrEqual(0);
    expect(level).toBeLessThanOrEqual(1);
  }
  expect(state.fish.length).toBeLessThanOrEqual(
    Math.max(loadedFish, capacityOf(state) - 2, MAX_STORED_FISH),
  );
  if (loadedFish <= capacityOf(state))
    expect(state.fish.length).toBeLessThanOrEqual(capacityOf(state));
  expect(new Set(state.fish.map((f) => f.id)).size).toBe(state.fish.length);
  expect(state.fish.every((f) => f.id > 0 && f.id < state.nextId)).toBe(true);
  expect(state.waste).toBeGreaterThanOrEqual(0);
  expect(state.waste).toBeLessThanOrEqual(1000);
  expect(state.pearls).toBeGreaterThanOrEqual(0);
  expect(state.totalPearls).toBeGreaterThanOrEqual(0);
  expect(state.tank).toBeGreaterThanOrEqual(0);
  expect(state.tank).toBeLessThanOrEqual(3);
  expect(state.items).toContain(state.background);
  expect(world.flakes.length).toBe(FLAKE_POOL);
  expect(world.glitters.length).toBe(GLITTER_POOL);
  for (const fish of state.fish) {
    for (const v of [fish.x, fish.y, fish.vx, fish.vy]) expect(Number.isFinite(v)).toBe(true);
  }
}

describe("random play on random saves", () => {
  it.each(Array.from({ length: 40 }, (_, i) => [i + 1]))(
    "stays sound with seed %i",
    (seed) => {
      const r = seededRandom(seed * 7919);
      const stored = randomSave(r);
      const game = createAquariumGame(
        loadAquariumSave(stored, NOON),
        300 + r() * 900,
        150 + r() * 500,
        seed,
      );
      const loadedFish = game.state.fish.length;
      expectSound(game, loadedFish);
      let now = NOON;
      for (let i = 0; i < 400; i++) {
        const x = r() * 1200 - 100;
        const y = r() * 800 - 100;
        switch (Math.floor(r() * 12)) {
          case 0:
            feed(game, x, y, Math.floor(r() * 10));
            break;
          case 1:
            collectPearlAt(game, x, y);
            break;
          case 2:
            collectAllPearls(game);
            break;
          case 3:
            fishAt(game, x, y);
            break;
          case 4:
            wipeAlgae(game.state, r() * 3 - 1);
            break;
          case 5:
            changeWater(game);
            break;
          case 6:
            game.state.pearls += r() * 800;
            purchase(game, r() < 0.9 ? pick(r, [...SPECIES, ...ITEMS]).id : "nothing", now);
            break;
          case 7:
            renameFish(
              game.state,
              1 + Math.floor(r() * 10),
              JSON.stringify(randomValue(r)) ?? "\n",
            );
            break;
          case 8:
            resizeWorld(game, r() * 1400, r() * 800);
            break;
          case 9:
            now += r() < 0.05 ? r() * 10 * 86_400_000 : r() < 0.1 ? -r() * 100_000 : r() * 6000;
            break;
          default:
            now += r() * 200;
        }
        advance(game, now);
      }
      expectSound(game, loadedFish);
    },
    120_000,
  );
});
