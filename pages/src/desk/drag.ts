import type { FolderEntry } from "../shared";
import type { Container } from "./selection";

/** A drag starts once the pointer is more than this far (straight line, CSS px) from the press. */
export const DRAG_THRESHOLD = 5;
/** The foreign-window test runs at most once per this many ms of movement. */
export const FOREIGN_POLL_MS = 150;
/** The ghost shows this many icons at most, each this many px further right and down. */
export const GHOST_ICONS = 3;
export const GHOST_STEP = 6;

/** A primary press on a tile, until its release. */
export interface Press {
  sx: number;
  sy: number;
  path: string;
  container: Container;
  /** Whether the tile was selected before the press. */
  wasSelected: boolean;
}

/** An internal drag under way. */
export interface Drag {
  paths: string[];
  /** The dragged items' records, where found; a path without one is still dragged. */
  items: FolderEntry[];
  x: number;
  y: number;
  /** The container of the pressed tile. */
  from: Container;
}

/** Whether the pointer has gone beyond the drag threshold; exactly on it is not beyond. */
export function beyondThreshold(press: Pick<Press, "sx" | "sy">, x: number, y: number): boolean {
  const dx = x - press.sx;
  const dy = y - press.sy;
  return dx * dx + dy * dy > DRAG_THRESHOLD * DRAG_THRESHOLD;
}

/** What a drag carries: the whole selection when the pressed tile is in it, else that tile. */
export function draggedPaths(selection: ReadonlySet<string>, pressed: string): string[] {
  return selection.has(pressed) ? [...selection] : [pressed];
}

/**
 * The throttle of the foreign-window test: `due` answers true, and counts
 * the test as asked, only when more than the interval has passed since the
 * last one. It is asked on pointer moves only, so a resting pointer asks
 * nothing.
 */
export function createForeignPoll(now: () => number, interval: number = FOREIGN_POLL_MS) {
  let last = 0;
  return {
    due(): boolean {
      const t = now();
      if (t - last <= interval) return false;
      last = t;
      return true;
    },
  };
}
