import type { TileDrag, TilePress } from "../state/deskState";

/** A drag starts once the pointer is more than this far (straight line, CSS px) from the press. */
export const DRAG_THRESHOLD = 5;
/** The foreign-window test runs at most once per this many ms of movement. */
export const FOREIGN_POLL_MS = 150;
/** The ghost shows this many icons at most, each this many px further right and down. */
export const GHOST_ICONS = 3;
export const GHOST_STEP = 6;

export type Press = TilePress;
export type Drag = TileDrag;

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
 * The throttle of the foreign-window test: true, with the time of the test
 * kept, only when more than the interval has passed since the last one. It
 * is asked on pointer moves only, so a resting pointer asks nothing.
 */
export function foreignPollDue(
  clock: { lastForeignPoll: number },
  now: number,
  interval: number = FOREIGN_POLL_MS,
): boolean {
  if (now - clock.lastForeignPoll <= interval) return false;
  clock.lastForeignPoll = now;
  return true;
}
