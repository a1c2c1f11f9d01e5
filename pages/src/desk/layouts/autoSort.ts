import { newFenceId, translate, type Rect } from "../../shared";
import { planAutoSort } from "./autoSortPlan";
import { occupiedRect } from "../fences/fenceGeometry";
import { RECYCLE_BIN } from "../tiles/markers";
import { ungroupedItems, type SortAccess } from "./sortAccess";

/** The loose grid's first cell, kept free for the Recycle Bin. */
const BIN_CELL = { x: 12, y: 12 };

/**
 * Tidies every item that no group fence holds into new category fences on
 * this window's monitor, in one change of the layout with one undo entry.
 * Returns how many fences were made.
 */
export function autoSort(a: SortAccess): number {
  const items = a.desktopItems();
  const candidates = ungroupedItems(a).filter((item) => item.path !== RECYCLE_BIN);
  if (candidates.length === 0) {
    a.notices.showToast(translate("auto.nothing"));
    return 0;
  }
  const cell = a.cell();
  const occupied: Rect[] = a.fencesHere().map(occupiedRect);
  if (items.some((item) => item.path === RECYCLE_BIN)) occupied.push({ ...BIN_CELL, ...cell });

  const before = a.layout.snapshot();
  const fences = planAutoSort({
    candidates,
    occupied,
    viewport: a.viewport(),
    cell,
    monitor: a.index(),
    title: (category) => translate(`auto.${category}`),
    newId: newFenceId,
  });
  a.layout.update((layout) => {
    layout.fences.push(...fences);
    for (const fence of fences) for (const path of fence.items) delete layout.loose[path];
  });
  a.pushUndo({ kind: "layout", before });
  a.notices.showToast(translate("auto.done", { n: fences.length }), true);
  return fences.length;
}
