import type { FenceRecord, FolderEntry, Point, Rect } from "../shared";
import { createDeskDerived, type DeskDerived } from "./deskDerived";
import { createDeskState, type DeskState, type UndoEntry } from "./deskState";
import { reloadDesktop } from "./desktop";
import { createFenceOps, type FenceChange } from "./fenceOps";
import type { FenceMode } from "./fenceGeometry";
import { createGameSaves, type GameSaves } from "./gameSaves";
import { createPortalOps } from "./portals";
import { createInteractionOps, type InteractionOps } from "./interaction";
import { pushUndo } from "./undo";

/**
 * The operations of the desk page that its feature modules call on each
 * other. Members that belong to a later feature start as harmless defaults
 * and are replaced by that feature's module.
 */
export interface DeskOps extends InteractionOps {
  reloadDesktop(): Promise<void>;
  listPortal(fence: FenceRecord): Promise<void>;
  activateItem(item: FolderEntry, container: string): void;
  createFence(props: Partial<FenceRecord>, point?: Point): FenceRecord;
  updateFence(id: string, change: FenceChange, undoable?: boolean): void;
  toggleRoll(fence: FenceRecord): void;
  portalUp(fence: FenceRecord): void;
  fenceRename(fence: FenceRecord, text: string): void;
  fenceRect(fence: FenceRecord, rect: Rect, commit: boolean, mode: FenceMode): Rect;
  pushUndo(entry: UndoEntry): void;
  /** Empties the selection and selects the paths in order. */
  setSelection(paths: readonly string[]): void;
  /** Files that newly appeared on the desktop, for the group fences' rules (primary window only). */
  sortNewFiles(items: FolderEntry[]): void;
  /** Tidies everything no group fence holds into category fences on this monitor. */
  autoSort(): void;
}

/** The desk page: its state, what it derives, its operations and the games' save cache. */
export interface Desk {
  state: DeskState;
  view: DeskDerived;
  ops: DeskOps;
  gameSaves: GameSaves;
}

export function createDesk(): Desk {
  const state = createDeskState();
  const view = createDeskDerived(state);
  const ops = {} as DeskOps;
  const desk: Desk = { state, view, ops, gameSaves: createGameSaves() };
  Object.assign(ops, {
    reloadDesktop: () => reloadDesktop(desk),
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
