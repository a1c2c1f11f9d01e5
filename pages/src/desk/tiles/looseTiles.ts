import {
  gridPlan,
  type FenceRecord,
  type FolderEntry,
  type LoosePosition,
  type Rect,
  type Size,
} from "../../shared";
import { isJsonObject } from "../../shared/json";
import { occupiedRect } from "../fences/fenceGeometry";
import { shownHere, type Monitor } from "./visibility";

/** A tile on the bare desk and where it stands. */
export interface LooseTile {
  item: FolderEntry;
  x: number;
  y: number;
}

export interface LooseInputs {
  /** The desktop listing, in its order. */
  items: readonly FolderEntry[];
  /** The paths of the desktop items that group fences hold. */
  grouped: ReadonlySet<string>;
  /** The layout's stored positions, by exact path. */
  loose: Readonly<Record<string, LoosePosition>>;
  here: Monitor;
  /** The fences this window draws. */
  fences: readonly FenceRecord[];
  viewport: Size;
  cell: Size;
}

function storedPosition(
  loose: Readonly<Record<string, LoosePosition>>,
  path: string,
): LoosePosition | undefined {
  // Read the key before testing it: a reactive layout tracks reads, not
  // own-property tests, so a place stored later for this path is seen.
  const position: unknown = loose[path];
  if (!Object.hasOwn(loose, path)) return undefined;
  // A damaged layout may hold anything here; a tile drawn at a place that is
  // no number would stand nowhere the user can reach, so it is laid out anew.
  return isJsonObject(position) &&
    [position.m, position.x, position.y].every(
      (value) => typeof value === "number" && Number.isFinite(value),
    )
    ? (position as unknown as LoosePosition)
    : undefined;
}

/** The loose tiles, and the well that scrolls through those the grid has no cell for. */
export interface LooseLayout {
  tiles: LooseTile[];
  /**
   * The visible box of the overflow well, or null. The tiles from `wellFrom`
   * on stand in it, one below another from its top, past its end.
   */
  well: Rect | null;
  wellFrom: number;
}

/**
 * The loose grid: desktop items outside every group fence. Items with a stored
 * position on a monitor this window shows stand there; items with none are
 * laid out by the primary window alone, column by column from the top left,
 * around the fences and the placed tiles. Those positions are never stored.
 * When the grid has no free cell left, no tile is laid over another: the
 * rest stand in a well, a run of free cells at the grid's end that scrolls.
 */
export function looseLayout(input: LooseInputs): LooseLayout {
  const placed: LooseTile[] = [];
  const unplaced: FolderEntry[] = [];
  for (const item of input.items) {
    if (input.grouped.has(item.path)) continue;
    const position = storedPosition(input.loose, item.path);
    if (position) {
      if (shownHere(position.m, input.here)) placed.push({ item, x: position.x, y: position.y });
    } else if (input.here.primary) {
      unplaced.push(item);
    }
  }
  if (unplaced.length === 0) return { tiles: placed, well: null, wellFrom: placed.length };
  const occupied = [
    ...input.fences.map(occupiedRect),
    ...placed.map(({ x, y }) => ({ x, y, w: input.cell.w, h: input.cell.h })),
  ];
  const { slots, well } = gridPlan(unplaced.length, input.viewport, input.cell, occupied);
  const tiles = [
    ...placed,
    ...unplaced.map((item, i) => {
      const slot = slots[i] ?? { x: 12, y: 12 };
      return { item, x: slot.x, y: slot.y };
    }),
  ];
  if (!well) return { tiles, well: null, wellFrom: tiles.length };
  // The well's tiles are the last ones: those at its column from its top on.
  let from = tiles.length;
  while (from > placed.length) {
    const before = tiles[from - 1] as LooseTile;
    if (before.x !== well.x || before.y < well.y) break;
    from--;
  }
  return { tiles, well, wellFrom: from };
}

/** The tiles of `looseLayout`. */
export function looseTiles(input: LooseInputs): LooseTile[] {
  return looseLayout(input).tiles;
}
