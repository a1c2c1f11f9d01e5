import type { FenceRecord } from "../../shared";

/** Where this window stands among the monitors. */
export interface Monitor {
  index: number;
  count: number;
  primary: boolean;
}

/**
 * Whether this window shows what is stored for monitor `m`: its own, and on
 * the primary window also that of monitors that no longer exist, so nothing
 * is lost when a display is unplugged.
 */
export function shownHere(m: number, here: Monitor): boolean {
  return m === here.index || (m >= here.count && here.primary);
}

/** The fences this window draws, in document order. */
export function fencesShownHere(fences: readonly FenceRecord[], here: Monitor): FenceRecord[] {
  return fences.filter((fence) => shownHere(fence.monitor, here));
}
