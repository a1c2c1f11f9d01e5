// Builders for the game's tests.
import { IdleWarGame } from "./game";
import type { IdleWarItem, IdleWarSave } from "./save";
import { newIdleWarSave } from "./save";
import { makeItem } from "./items";

export const NOW = 1_800_000_000_000;

export function gameWith(patch: Partial<IdleWarSave> = {}, seed = 42): IdleWarGame {
  return new IdleWarGame({ ...newIdleWarSave(seed, NOW), ...patch });
}

export function itemOf(patch: Partial<IdleWarItem>): IdleWarItem {
  return makeItem({ id: 1, slot: 0, base: 0, rarity: 0, wave: 1, ...patch });
}

/** Steps the game in live steps until the condition holds (at most `limit` seconds). */
export function runUntil(game: IdleWarGame, done: () => boolean, limit = 600): boolean {
  for (let t = 0; t < limit; t += 0.05) {
    if (done()) return true;
    game.tick(0.05);
  }
  return done();
}
