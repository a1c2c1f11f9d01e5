import { nextTick, type InjectionKey } from "vue";
import { hostApi } from "../../shared";

/**
 * The games' last saved states for the page's whole life, by fence id. A game
 * that starts again (expanded, collapsed, shown anew) continues from here
 * before the stored document, which may still be on its way to the host.
 */
export interface GameSaves {
  /** The last state saved on this page, else the stored document, or null. */
  load(id: string): Promise<unknown>;
  /** Keeps the state and stores it for this window alone. */
  save(id: string, state: unknown): void;
}

export const GAME_SAVES: InjectionKey<GameSaves> = Symbol("game saves");

export function gameDocName(id: string): string {
  return "game-" + id;
}

export function createGameSaves(): GameSaves {
  const cache = new Map<string, unknown>();
  return {
    async load(id) {
      // A view that closes in the same update as this one opens (the enlarged
      // game giving way to the fence's) saves as it goes, after the opening
      // view has asked: the cache is read once that update is over.
      await nextTick();
      if (cache.has(id)) return cache.get(id);
      return (await hostApi.docGet(gameDocName(id))) ?? null;
    },
    save(id, state) {
      cache.set(id, state);
      // Only this window shows the game, so no other window needs to hear of it.
      hostApi.docSet(gameDocName(id), state, false).catch((error: unknown) => {
        console.error("game save failed", error);
      });
    },
  };
}
