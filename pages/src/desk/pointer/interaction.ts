import { markRaw, onBeforeUnmount, onMounted } from "vue";
import {
  hostApi,
  type FolderEntry,
  type LayoutDoc,
  type MovedItem,
  type Point,
} from "../../shared";
import type { Desk, InteractionOps } from "../state/deskOps";
import type { DeskAccess } from "../state/deskAccess";
import { createDeskPointer, type DeskPointer } from "./deskPointer";
import { dropItems, reorderInFence } from "./dropItems";
import { dropTargetAt, tileAt, type DropTarget } from "./dropTarget";
import { findOnDesktop } from "../fences/fenceItems";
import { copySelection, pasteClipboard, trashSelection } from "../files/fileActions";
import { createForeignDrops, listenForeignDrops } from "./foreignDrops";
import { forgetPaths, isOnDesktopFolder, withoutPaths } from "../files/layoutEdits";
import { createNotices, errorText } from "../notices/notices";
import { LOOSE, type Container, type TileBox } from "./selection";
import { itemsHidden } from "../tiles/hiddenDesk";
import { undoLast } from "../files/undo";

/** The page as the interaction modules see it. */
function accessOf(desk: Desk, notices: ReturnType<typeof createNotices>): DeskAccess {
  const { state, view, ops } = desk;
  return {
    host: hostApi,
    layout: state.layout,
    knownFolders: () => state.knownFolders,
    index: () => view.monitor.value.index,
    viewport: () => state.viewport,
    cell: () => view.cell.value,
    fence: (id) => state.layout.value.fences.find((f) => f.id === id),
    portalDir: (id) => state.portalStates[id]?.dir ?? null,
    fenceItems: (id) => view.fenceItemsById.value.get(id) ?? [],
    tileAt: (point) => tileAt(point.x, point.y)?.path ?? null,
    desktopItems: () => state.desktopItems,
    reloadDesktop: () => ops.reloadDesktop(),
    leftDesktop(paths) {
      // The listing is replaced whole, as a listing replaces it.
      if (paths.length > 0) state.desktopItems = markRaw(withoutPaths(state.desktopItems, paths));
    },
    pushUndo: (entry) => ops.pushUndo(entry),
    notices,
  };
}

export function createInteractionOps(desk: Desk): InteractionOps {
  const { state, view } = desk;
  const notices = createNotices(state);
  const access = accessOf(desk, notices);

  const itemsOf = (container: Container): FolderEntry[] =>
    container === LOOSE
      ? view.looseTiles.value.map((tile) => tile.item)
      : (view.fenceItemsById.value.get(container) ?? []);

  return {
    itemsOf,
    // While the desk is hidden only widget fences show, and they hold no items.
    visibleItems: () =>
      itemsHidden(state)
        ? []
        : [...itemsOf(LOOSE), ...view.fencesDrawn.value.flatMap((fence) => itemsOf(fence.id))],
    findItem(path) {
      const onDesktop = findOnDesktop(view.desktopByPath.value, path);
      if (onDesktop) return onDesktop;
      for (const portal of Object.values(state.portalStates)) {
        const found = portal.items.find((item) => item.path === path);
        if (found) return found;
      }
      return undefined;
    },
    dropTargetAt,
    dropItems: (target, paths, from, point) => dropItems(access, target, paths, from, point),
    reorderInFence: (id, paths, point) => reorderInFence(access, id, paths, point),
    forgetPaths,
    isOnDesktopFolder: (path) => isOnDesktopFolder(path, state.knownFolders),
    copySelection: (cut) => copySelection(access, state, cut),
    pasteClipboard: () => pasteClipboard(access, state),
    trashSelection: () => trashSelection(access, state),
    undoLast: () => undoLast(access, () => state.undoStack.pop()),
    showToast: notices.showToast,
    dismissToast: notices.dismiss,
    cancelProgress: notices.cancel,
    errorText,
    toastMoves: notices.toastMoves,
  };
}

/** Every tile drawn inside the desk element, with its rectangle on the screen. */
function drawnTiles(desk: HTMLElement | null): TileBox[] {
  if (!desk) return [];
  const boxes: TileBox[] = [];
  for (const tile of desk.querySelectorAll("[data-path]")) {
    const r = tile.getBoundingClientRect();
    let rect = { x: r.x, y: r.y, w: r.width, h: r.height };
    // A tile of the overflow well counts only where the well shows it: one
    // scrolled out of sight is no tile a rubber band covers.
    const well = tile.closest("[data-well]");
    if (well) {
      const w = well.getBoundingClientRect();
      const top = Math.max(r.top, w.top);
      const bottom = Math.min(r.bottom, w.bottom);
      if (bottom <= top) continue;
      rect = { ...rect, y: top, h: bottom - top };
    }
    boxes.push({ path: tile.getAttribute("data-path") ?? "", rect });
  }
  return boxes;
}

/**
 * The desk element's pointer handling (press, rubber band, drag and drop)
 * and the drops of files dragged in from other programs, which it listens to
 * while the page is there.
 */
export function useDeskPointer(desk: Desk, element: () => HTMLElement | null): DeskPointer {
  const { state, ops } = desk;
  const pointer = createDeskPointer({
    host: hostApi,
    state,
    viewport: () => state.viewport,
    dropItems: (target, paths, from, point) => ops.dropItems(target, paths, from, point),
    reorderInFence: (id, paths, point) => ops.reorderInFence(id, paths, point),
    desk: element,
    shownPaths: (container) => ops.itemsOf(container).map((item) => item.path),
    findItem: (path) => ops.findItem(path),
    dropTargetAt,
    // A band drawn over a hidden desk selects nothing the user cannot see.
    tiles: () => (itemsHidden(state) ? [] : drawnTiles(element())),
    now: () => performance.now(),
  });

  const drops = createForeignDrops({
    dpr: () => window.devicePixelRatio,
    dropTargetAt,
    setDropTarget: (target) => {
      state.dropTarget = target;
    },
    dropItems: (target, paths, from, point) => ops.dropItems(target, paths, from, point),
  });
  let stop: (() => void) | null = null;
  let gone = false;
  onMounted(() => {
    listenForeignDrops(drops).then(
      (fn) => (gone ? fn() : (stop = fn)),
      () => {
        // Without the event channel nothing can be dragged in.
      },
    );
  });
  onBeforeUnmount(() => {
    gone = true;
    stop?.();
  });
  return pointer;
}
