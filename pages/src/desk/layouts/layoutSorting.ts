import { onBeforeUnmount, watchEffect } from "vue";
import { autoSort } from "./autoSort";
import type { Desk } from "../state/deskOps";
import { sortNewFiles } from "./newFileRules";
import type { Notices } from "../notices/notices";
import { scheduleSweeps } from "./ruleSweep";
import type { SortAccess } from "./sortAccess";

/** The sorting features' view of the desk page. */
export function sortAccess({ state, view, ops }: Desk, notices: Notices): SortAccess {
  return {
    layout: state.layout,
    ready: () => view.ready.value,
    primary: () => view.monitor.value.primary,
    desktopItems: () => state.desktopItems,
    fencesHere: () => view.fencesHere.value,
    index: () => view.monitor.value.index,
    viewport: () => state.viewport,
    cell: () => view.cell.value,
    pushUndo: (entry) => ops.pushUndo(entry),
    notices,
    now: () => Date.now(),
  };
}

/**
 * Wires automatic sorting, the new-file rules and the aged sweep into the
 * page; the menu and the welcome card reach the sorting through `ops.autoSort`.
 */
export function useLayoutSorting(desk: Desk, notices: Notices): void {
  const access = sortAccess(desk, notices);
  desk.ops.sortNewFiles = (items) => void sortNewFiles(access, items);
  desk.ops.autoSort = () => void autoSort(access);
  const sweeps = scheduleSweeps(access, desk.state);
  watchEffect(() => sweeps.poll());
  onBeforeUnmount(() => sweeps.stop());
}
