import type { Component } from "vue";

/** Loads the view component of one game; each game's code is fetched only when a fence shows it. */
export type GameLoader = () => Promise<{ default: Component }>;

/** The games by widget kind. Each game adds its own line here. */
export const GAME_MODULES: Readonly<Record<string, GameLoader>> = {
  aquarium: () => import("../../games/aquarium/Aquarium.vue"),
  idlewar: () => import("../../games/idlewar/IdleWar.vue"),
};

/** The view component of a game kind; fails for a kind that has no game. */
export async function loadGame(
  kind: string,
  modules: Readonly<Record<string, GameLoader>> = GAME_MODULES,
): Promise<Component> {
  const loader = Object.hasOwn(modules, kind) ? modules[kind] : undefined;
  if (!loader) throw new Error("widget saknas: " + kind);
  return (await loader()).default;
}
