import { nextTick, watch } from "vue";
import type { Desk } from "./desk";

/** The performance mark set when the desk has first been painted with the desktop's items. */
export const DRAWN_MARK = "desk-drawn";

/**
 * Marks the first frame painted after the desk became ready with its items,
 * so that start-up can be measured from outside the page.
 */
export function markFirstDraw({ state, view }: Desk): void {
  if (typeof performance?.mark !== "function" || typeof requestAnimationFrame !== "function")
    return;
  const stop = watch(
    () => view.ready.value && state.desktopItems.length > 0,
    async (drawn) => {
      if (!drawn) return;
      stop();
      await nextTick();
      // The second frame callback runs once the first frame with the desk is painted.
      requestAnimationFrame(() => requestAnimationFrame(() => performance.mark(DRAWN_MARK)));
    },
    { immediate: true },
  );
}
