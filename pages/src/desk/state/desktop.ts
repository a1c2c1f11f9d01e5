import { markRaw } from "vue";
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
  if (!before || !view.monitor.value.primary || !state.layout.ready) return;
  const loose = state.layout.value.loose;
  const fresh = items.filter((item) => !before.has(item.path) && !Object.hasOwn(loose, item.path));
  if (fresh.length > 0) ops.sortNewFiles(fresh);
}
