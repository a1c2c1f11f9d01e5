import { getCurrentScope, markRaw, onScopeDispose } from "vue";
import { askUntilAnswered } from "../../platform/askAgain";
import { hostApi } from "../../shared";
import type { Desk } from "../state/deskOps";

/**
 * Lists the desktop again. On the primary window, files that were not there
 * at the previous listing and have no stored position go to the group
 * fences' rules; the first listing of a page sorts nothing. A failed listing
 * keeps the items and fails for the caller.
 */
export async function reloadDesktop({ state, view, ops }: Desk): Promise<void> {
  const before =
    state.desktopItems.length > 0 ? new Set(state.desktopItems.map((item) => item.path)) : null;
  const items = await hostApi.listDesktop();
  // The listing is replaced whole, never changed in place: no need to watch inside it.
  state.desktopItems = markRaw(items);
  state.desktopAnswered = true;
  if (!before || !view.monitor.value.primary || !state.layout.ready) return;
  const loose = state.layout.value.loose;
  const fresh = items.filter((item) => !before.has(item.path) && !Object.hasOwn(loose, item.path));
  if (fresh.length > 0) ops.sortNewFiles(fresh);
}

/** Lists again every portal this window draws whose listing failed. */
export function relistMissingPortals({ state, view, ops }: Desk): void {
  for (const fence of view.fencesDrawn.value) {
    if (state.portalStates[fence.id]?.missing) void ops.listPortal(fence);
  }
}

/**
 * The desktop's listing as the page asks for it. A listing that failed (the
 * host short of descriptors, say) is never taken for an empty desktop: the
 * page keeps what it showed and asks again until the host answers, then
 * lists again the portals that failed meanwhile. Without that, a change
 * that came during the failure was never shown, and a page started then
 * stayed empty.
 */
export function createDesktopListing(desk: Desk): { reload(): Promise<void> } {
  let stopAsking: (() => void) | null = null;
  function askAgain(): void {
    if (stopAsking) return;
    stopAsking = askUntilAnswered(
      () => reloadDesktop(desk),
      () => {
        stopAsking = null;
        relistMissingPortals(desk);
      },
    );
  }
  if (getCurrentScope()) onScopeDispose(() => stopAsking?.());
  return {
    async reload() {
      try {
        await reloadDesktop(desk);
      } catch (error) {
        // The desk is drawn without the items meanwhile, never as if empty:
        // the listing is asked for again.
        desk.state.desktopAnswered = true;
        askAgain();
        throw error;
      }
    },
  };
}
