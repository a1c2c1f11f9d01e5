import { createFenceOps } from "./fences/fenceOps";
import { createPortalOps } from "./fences/portals";
import { pushUndo } from "./files/undo";
import { createGameSaves } from "./gameHost/gameSaves";
import { createInteractionOps } from "./pointer/interaction";
import { createDeskDerived } from "./state/deskDerived";
import type { Desk, DeskOps } from "./state/deskOps";
import { createDeskState, type UndoEntry } from "./state/deskState";
import { createDesktopListing } from "./state/desktop";

/** Assembles the desk page from its state and its features' operations. */
export function createDesk(): Desk {
  const state = createDeskState();
  const view = createDeskDerived(state);
  const ops = {} as DeskOps;
  const desk: Desk = { state, view, ops, gameSaves: createGameSaves() };
  const desktop = createDesktopListing(desk);
  Object.assign(ops, {
    reloadDesktop: () => desktop.reload(),
    pushUndo: (entry: UndoEntry) => pushUndo(state.undoStack, entry),
    setSelection: (paths: readonly string[]) => {
      state.selection.clear();
      for (const path of paths) state.selection.add(path);
    },
    sortNewFiles: () => {},
    autoSort: () => {},
    ...createFenceOps(desk),
    ...createPortalOps(desk),
    ...createInteractionOps(desk),
  } satisfies DeskOps);
  return desk;
}
