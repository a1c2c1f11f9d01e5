// What the player can do to the tank. Each changes the game in place.
import { itemOf, speciesOf } from "./catalogue";
import { capacityOf, clamp, fishSize, floorLine, tankLevel } from "./derived";
import {
  MAX_NAME,
  MAX_PEARLS,
  MAX_TOTAL_PEARLS,
  newFish,
  type AquariumSave,
  type FishRecord,
} from "./save";
import { random, type AquariumGame } from "./world";

export type PurchaseResult = "ok" | "full" | "pearls" | "owned" | "order" | "unknown";

const finiteOr = (value: number, fallback: number) => (Number.isFinite(value) ? value : fallback);

/** Drops up to count flakes at the point; returns how many were dropped. */
export function feed(game: AquariumGame, x: number, y: number, count = 4): number {
  const world = game.world;
  const px = finiteOr(x, world.w / 2);
  const height = clamp(finiteOr(y, 80), 38, floorLine(world.h) - 20);
  let dropped = 0;
  for (const flake of world.flakes) {
    if (dropped >= count) break;
    if (flake.active) continue;
    flake.x = clamp(px + (random(world) - 0.5) * 30, 10, world.w - 10);
    flake.y = height + (random(world) - 0.5) * 10;
    flake.vx = (random(world) - 0.5) * 20;
    flake.bottomT = 0;
    flake.rot = random(world) * 6.28;
    flake.px = flake.x;
    flake.py = flake.y;
    flake.active = true;
    dropped++;
  }
  return dropped;
}

function earn(state: AquariumSave, value: number): void {
  state.pearls = Math.min(MAX_PEARLS, state.pearls + value);
  state.totalPearls = Math.min(MAX_TOTAL_PEARLS, state.totalPearls + value);
}

/** Collects the nearest glitter pearl within the radius; returns its value (0 for none). */
export function collectPearlAt(game: AquariumGame, x: number, y: number, radius = 26): number {
  let best = -1;
  let bestD = Infinity;
  game.world.glitters.forEach((pearl, i) => {
    if (!pearl.active) return;
    const d = Math.hypot(pearl.x - x, pearl.y - y);
    if (d <= radius && d < bestD) {
      bestD = d;
      best = i;
    }
  });
  const pearl = game.world.glitters[best];
  if (!pearl) return 0;
  pearl.active = false;
  earn(game.state, pearl.value);
  return pearl.value;
}

export function collectAllPearls(game: AquariumGame): number {
  let sum = 0;
  for (const pearl of game.world.glitters) {
    if (!pearl.active) continue;
    pearl.active = false;
    sum += pearl.value;
  }
  if (sum > 0) earn(game.state, sum);
  return sum;
}

export function fishAt(game: AquariumGame, x: number, y: number): FishRecord | undefined {
  let best: FishRecord | undefined;
  let bestD = Infinity;
  for (const fish of game.state.fish) {
    const d = Math.hypot(fish.x - x, fish.y - y);
    if (d < 0.6 * fishSize(fish) + 8 && d < bestD) {
      bestD = d;
      best = fish;
    }
  }
  return best;
}

/** Wipes algae off the glass; a whole wipe (1) also freshens the water a little. */
export function wipeAlgae(save: AquariumSave, amount = 1): void {
  // A negative or broken amount wipes nothing and must not spoil the water.
  const wipe = Number.isFinite(amount) ? Math.max(0, amount) : 0;
  save.algae = Math.max(0, save.algae - Math.min(save.algae, wipe));
  save.water = Math.min(1, save.water + 0.05 * Math.min(1, wipe));
}

export function changeWater(game: AquariumGame): void {
  game.state.water = 1;
  game.state.waste = 0;
  for (const flake of game.world.flakes) if (flake.bottomT > 0) flake.active = false;
}

const affordable = (save: AquariumSave, price: number) => save.pearls + 0.000000001 >= price;

function pay(save: AquariumSave, price: number): void {
  save.pearls = Math.max(0, save.pearls - price);
}

export function purchase(game: AquariumGame, id: string, now: number): PurchaseResult {
  const state = game.state;
  const species = speciesOf(id);
  if (species) {
    if (state.fish.length >= capacityOf(state)) return "full";
    if (!affordable(state, species.price)) return "pearls";
    pay(state, species.price);
    const fish = newFish(
      state.nextId++,
      id,
      60 + random(game.world) * (game.world.w - 120),
      94,
      now,
      1,
    );
    fish.vy = 30;
    state.fish.push(fish);
    return "ok";
  }
  const item = itemOf(id);
  if (!item) return "unknown";
  if (item.kind === "tank") {
    const owned = tankLevel(state);
    if (item.level <= owned) return "owned";
    if (item.level > owned + 1) return "order";
    if (!affordable(state, item.price)) return "pearls";
    pay(state, item.price);
    state.tank = item.level;
    return "ok";
  }
  if (state.items.includes(id)) {
    if (item.kind !== "background") return "owned";
    state.background = id;
    return "ok";
  }
  if (!affordable(state, item.price)) return "pearls";
  pay(state, item.price);
  state.items.push(id);
  if (item.kind === "background") state.background = id;
  return "ok";
}

export function cleanName(text: string): string {
  return text
    .replace(/[\u0000-\u001f]/g, "")
    .trim()
    .slice(0, MAX_NAME);
}

export function renameFish(save: AquariumSave, id: number, text: string): void {
  const fish = save.fish.find((f) => f.id === id);
  if (fish) fish.name = cleanName(text);
}
