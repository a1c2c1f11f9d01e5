import type { FenceRecord, FolderEntry, LayoutDoc, MovedItem, Point, Rect } from "../../shared";
import type { FenceMode } from "../fences/fenceGeometry";
import type { GameSaves } from "../gameHost/gameSaves";
import type { DropTarget } from "../pointer/dropTarget";
import type { Container } from "../pointer/selection";
import type { DeskDerived } from "./deskDerived";
import type { DeskState, UndoEntry } from "./deskState";

// The desk as its feature modules see it. The module that assembles the desk
// imports every feature; the features import only these shapes, so none of
// them depends on the assembly.

/** A change to one fence: fields laid over it, or a function that edits it. */
export type FenceChange = Partial<FenceRecord> | ((fence: FenceRecord) => void);

/** The operations of selection, drag and drop, file actions, undo and notices that the other desk features call. */
export interface InteractionOps {
  /** The items a container shows, in shown order: the loose tiles, or a fence's items. */
  itemsOf(container: Container): FolderEntry[];
  /** Everything this window shows: the loose tiles, then each fence's items. */
  visibleItems(): FolderEntry[];
  /** The desktop item of a path, else a portal item of that path. */
  findItem(path: string): FolderEntry | undefined;
  dropTargetAt(x: number, y: number, dragged: readonly string[]): DropTarget;
  dropItems(
    target: DropTarget,
    paths: readonly string[],
    from: string,
    point: Point,
  ): Promise<void>;
  reorderInFence(fenceId: string, paths: readonly string[], point: Point): void;
  forgetPaths(layout: LayoutDoc, paths: readonly string[]): LayoutDoc;
  isOnDesktopFolder(path: string): boolean;
  copySelection(cut: boolean): Promise<void>;
  pasteClipboard(): Promise<void>;
  trashSelection(): Promise<void>;
  undoLast(): Promise<void>;
  showToast(text: string, undo?: boolean): void;
  dismissToast(id: number): void;
  /** The Cancel button of a file action's progress notice. */
  cancelProgress(id: number): void;
  errorText(error: unknown): string;
  toastMoves(moves: readonly MovedItem[]): void;
}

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
