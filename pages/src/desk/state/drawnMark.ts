import { nextTick, watch } from "vue";
import type { Desk } from "../state/deskOps";

/** The performance mark set when the desk has first been painted with the desktop's items. */
export const DRAWN_MARK = "desk-drawn";
/** The performance mark set when the first desktop listing has arrived. */
export const LISTED_MARK = "desk-listed";
/** The performance mark set when the desk's elements for that listing have been made. */
export const BUILT_MARK = "desk-built";

/**
 * Runs `then` once the document as it stands now has been painted. A new
 * intersection observer reports its first entry inside the next rendering
 * update's intersection step, after its layout and before its paint, and in
 * the update under way when asked from one of its earlier steps; a timer set
 * there fires only once that update, paint included, is done. (A frame
 * callback asked for from inside an update waits for the update after, one
 * painted frame late.)
 */
function afterNextPaint(then: () => void): void {
  const observer = new IntersectionObserver(() => {
    observer.disconnect();
    setTimeout(then, 0);
  });
  observer.observe(document.documentElement);
}

/**
 * Marks the arrival of the first listing and the first frame painted in
 * full: the desk ready with the desktop's items and every portal fence of
 * this window with its folder's listing, so that start-up can be measured
 * from outside the page.
 */
export function markFirstDraw({ state, view }: Desk): void {
  if (typeof performance?.mark !== "function" || typeof IntersectionObserver !== "function") return;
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
    () =>
      view.ready.value &&
      state.desktopItems.length > 0 &&
      view.fencesDrawn.value.every((fence) => !fence.portal || state.portalStates[fence.id]),
    async (drawn) => {
      if (!drawn) return;
      stop();
      await nextTick();
      performance.mark(BUILT_MARK);
      afterNextPaint(() => performance.mark(DRAWN_MARK));
    },
    { immediate: true },
  );
}
