import { nextTick, watch } from "vue";
import type { Desk } from "./desk";

/** The performance mark set when the desk has first been painted with the desktop's items. */
export const DRAWN_MARK = "desk-drawn";
/** The performance mark set when the first desktop listing has arrived. */
export const LISTED_MARK = "desk-listed";
/** The performance mark set when the desk's elements for that listing have been made. */
export const BUILT_MARK = "desk-built";

/**
 * Marks the arrival of the first listing and the first frame painted after
 * the desk became ready with its items, so that start-up can be measured
 * from outside the page.
 */
export function markFirstDraw({ state, view }: Desk): void {
  if (typeof performance?.mark !== "function" || typeof requestAnimationFrame !== "function")
    return;
  const stopListed = watch(
    () => state.desktopItems.length > 0,
    (listed) => {
      if (!listed) return;
      stopListed();
      performance.mark(LISTED_MARK);
    },
    { flush: "sync" },
  );
  const stop = watch(
    () => view.ready.value && state.desktopItems.length > 0,
    async (drawn) => {
      if (!drawn) return;
      stop();
      await nextTick();
      performance.mark(BUILT_MARK);
      // The second frame callback runs once the first frame with the desk is painted.
      requestAnimationFrame(() => requestAnimationFrame(() => performance.mark(DRAWN_MARK)));
    },
    { immediate: true },
  );
}
