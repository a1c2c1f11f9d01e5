import { reactive, toRaw } from "vue";
import type { Rect } from "../../shared";

/** The container of a tile: a fence id, or "loose" for the bare desk. */
export type Container = string;
export const LOOSE: Container = "loose";

/** Where a Shift range starts: the last tile pressed without Shift. */
export interface ShiftAnchor {
  container: Container;
  path: string;
}

export interface SelectionState {
  /** Selected paths, exactly as the items carry them, in the order they were added. */
  selection: Set<string>;
  shiftAnchor: ShiftAnchor | null;
  /** The container that the last press fell in; pastes go there. */
  activeContainer: Container;
}

export interface Modifiers {
  ctrl: boolean;
  shift: boolean;
}

export function createSelectionState(): SelectionState {
  return reactive({ selection: new Set<string>(), shiftAnchor: null, activeContainer: LOOSE });
}

/** Empties the selection and adds the paths in order. */
export function setSelection(state: SelectionState, paths: Iterable<string>): void {
  state.selection.clear();
  for (const path of paths) state.selection.add(path);
}

/**
 * A primary press on a tile. Ctrl toggles the tile; Shift selects the shown
 * range from the anchor of the same container; a press on an unselected tile
 * selects it alone, one on a selected tile keeps the selection so that it can
 * be dragged. Answers whether the tile was selected before the press.
 */
export function pressTile(
  state: SelectionState,
  path: string,
  container: Container,
  mods: Modifiers,
  shownPaths: (container: Container) => readonly string[],
): boolean {
  const wasSelected = state.selection.has(path);
  const anchor = state.shiftAnchor;
  if (mods.ctrl) {
    if (wasSelected) state.selection.delete(path);
    else state.selection.add(path);
  } else if (mods.shift && anchor && anchor.container === container) {
    const shown = shownPaths(container);
    const from = shown.indexOf(anchor.path);
    const to = shown.indexOf(path);
    if (from >= 0 && to >= 0) {
      setSelection(state, shown.slice(Math.min(from, to), Math.max(from, to) + 1));
    }
  } else if (!wasSelected) {
    setSelection(state, [path]);
  }
  if (!mods.shift) state.shiftAnchor = { container, path };
  state.activeContainer = container;
  return wasSelected;
}

/**
 * The release of a press that never became a drag: a plain click on a tile
 * of a multiple selection leaves that tile alone selected.
 */
export function clickWithoutDrag(
  state: SelectionState,
  path: string,
  wasSelected: boolean,
  mods: Modifiers,
): void {
  if (wasSelected && !mods.ctrl && !mods.shift) setSelection(state, [path]);
}

/**
 * A press on the desk itself or a fence's empty body: every button makes
 * its container the active one; the primary button without Ctrl also
 * empties the selection.
 */
export function pressDesk(
  state: SelectionState,
  container: Container,
  primary: boolean,
  ctrl: boolean,
): void {
  state.activeContainer = container;
  if (primary && !ctrl) state.selection.clear();
}

/** A rubber band's corners: where it started and where the pointer is. */
export interface Band {
  sx: number;
  sy: number;
  x: number;
  y: number;
}

export function bandRect(band: Band): Rect {
  return {
    x: Math.min(band.sx, band.x),
    y: Math.min(band.sy, band.y),
    w: Math.abs(band.x - band.sx),
    h: Math.abs(band.y - band.sy),
  };
}

/** A drawn tile: its path and its rectangle on the screen. */
export interface TileBox {
  path: string;
  rect: Rect;
}

/** The rectangles share area: they overlap by more than nothing along both axes. */
export function shareArea(a: Rect, b: Rect): boolean {
  return (
    Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x) > 0 &&
    Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y) > 0
  );
}

/**
 * The selection after a rubber-band move: tiles that share area with the
 * band are added; every other tile is removed unless Ctrl is held. Paths of
 * tiles that are not drawn are left alone. Only what differs is changed, so a
 * move that changes nothing touches nothing.
 */
export function selectByBand(
  selection: Set<string>,
  tiles: readonly TileBox[],
  band: Rect,
  ctrl: boolean,
): void {
  // Reads go to the plain set: thousands of tiles are looked at per move.
  const current = toRaw(selection);
  const hits = new Set<string>();
  for (const tile of tiles) if (shareArea(tile.rect, band)) hits.add(tile.path);
  if (!ctrl) {
    for (const tile of tiles) {
      if (!hits.has(tile.path) && current.has(tile.path)) selection.delete(tile.path);
    }
  }
  for (const path of hits) if (!current.has(path)) selection.add(path);
}
