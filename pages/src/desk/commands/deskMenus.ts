// The desk's menus wired to the page: which menu a right click opens, and
// what the entries of the desktop and fence menus do.
import { nextTick } from "vue";
import { pickFolder } from "../../platform";
import {
  baseName,
  clampRect,
  hostApi,
  translate,
  type FenceRecord,
  type FolderEntry,
  type Point,
} from "../../shared";
import type { Desk } from "../state/deskOps";
import { sortAccess } from "../layouts/layoutSorting";
import { showDesk } from "../tiles/hiddenDesk";
import type { Notices } from "../notices/notices";
import { deskMenuEntries, fenceMenuEntries, type MenuEnv } from "./menus";
import { currentFolder } from "../fences/portals";
import { openRename } from "./rename";
import { sortByRules, ungroupedItems } from "../layouts/sortAccess";

/** The time the system's own command gets before the page lists again. */
export const SYSTEM_COMMAND_SETTLE_MS = 500;

const pointOf = (event: MouseEvent): Point => ({ x: event.clientX, y: event.clientY });

/** The desk's menus; `undo` takes back the newest step, as Ctrl+Z does. */
export function createDeskMenus(desk: Desk, notices: Notices, undo: () => void) {
  const { state, view, ops } = desk;

  async function newPortal(point: Point): Promise<void> {
    // A chooser that fails answers nothing, as a cancel does.
    const path = await pickFolder({
      title: translate("desk.portalPick"),
      defaultPath: state.knownFolders?.downloads,
    }).catch(() => null);
    if (path === null) return;
    showDesk(state);
    ops.createFence(
      {
        kind: "portal",
        title: baseName(path) || path,
        portal: { root: path, sub: path },
        hue: 205,
        sort: "name",
        w: 400,
        h: 260,
      },
      point,
    );
  }

  async function newFolder(point: Point): Promise<void> {
    const folders = state.knownFolders;
    if (!folders) return;
    try {
      const path = await hostApi.createFolder(folders.desktop, translate("desk.newFolderName"));
      const cell = view.cell.value;
      const spot = clampRect(
        { x: point.x - cell.w / 2, y: point.y - cell.h / 2, w: cell.w, h: cell.h },
        state.viewport,
      );
      const m = view.monitor.value.index;
      state.layout.update((layout) => {
        layout.loose[path] = { m, x: spot.x, y: spot.y };
      });
      await ops.reloadDesktop();
      ops.setSelection([path]);
      // The new folder's tile is drawn once the listing is.
      await nextTick();
      openRename(state, path);
    } catch (error) {
      notices.showError(error);
    }
  }

  function removeFence(fence: FenceRecord): void {
    const before = state.layout.snapshot();
    state.layout.update((layout) => {
      layout.fences = layout.fences.filter((f) => f.id !== fence.id);
    });
    ops.pushUndo({ kind: "layout", before });
    notices.showToast(translate("fence.delete"), true);
  }

  /** The rule submenu's "sort now": the desktop's ungrouped items by every rule. */
  function runRules(): void {
    const access = sortAccess(desk, notices);
    if (sortByRules(access, ungroupedItems(access), false, "rule.sorted") === 0) {
      notices.showToast(translate("auto.nothing"));
    }
  }

  const env: MenuEnv = {
    light: () => view.light.value,
    layoutHidden: () => state.layout.value.hidden,
    canUndo: () => state.undoStack.length > 0,
    monitorCount: () => view.monitor.value.count,
    openPalette: () => {
      state.paletteOpen = true;
    },
    undo,
    // What the menu makes or arranges on a hidden desk shows the desk first,
    // so that the user sees it (and the title or rename box it opens); a
    // game shows anyway.
    createFence: (props, point) => {
      if (props.kind !== "widget") showDesk(state);
      return ops.createFence(props, point);
    },
    editTitle: (id) => {
      state.titleEditFence = id;
    },
    newPortal: (point) => void newPortal(point),
    newFolder: (point) => {
      showDesk(state);
      void newFolder(point);
    },
    autoSort: () => {
      showDesk(state);
      ops.autoSort();
    },
    toggleHidden: () =>
      state.layout.update((layout) => {
        layout.hidden = !layout.hidden;
      }),
    refresh: () => {
      void ops.reloadDesktop().catch(() => {});
      for (const fence of view.fencesDrawn.value) void ops.listPortal(fence);
    },
    systemMenu: (point) => void hostApi.shellMenu([], point.x, point.y).catch(() => null),
    openSettings: () => void hostApi.openSettings().catch(() => null),
    updateFence: (id, change, undoable) => ops.updateFence(id, change, undoable),
    toggleRoll: (fence) => ops.toggleRoll(fence),
    openFolder: (path) => void hostApi.open(path).catch(() => false),
    portalUp: (fence) => ops.portalUp(fence),
    removeFence,
    openPrompt: (prompt) => {
      state.prompt = prompt;
    },
    runRules,
  };

  function open(event: MouseEvent, entries: ReturnType<typeof deskMenuEntries>): void {
    event.preventDefault();
    state.menu = { ...pointOf(event), entries };
  }

  /** A right click that reached the desk: only the empty desk opens its menu. */
  function deskMenu(event: MouseEvent): void {
    event.preventDefault();
    if (event.target !== event.currentTarget) return;
    open(event, deskMenuEntries(env, pointOf(event)));
  }

  function fenceMenu(event: MouseEvent, fence: FenceRecord): void {
    open(event, fenceMenuEntries(env, fence));
  }

  function fenceBodyMenu(event: MouseEvent, fence: FenceRecord): void {
    const portal = state.portalStates[fence.id];
    if (
      fence.kind !== "portal" ||
      currentFolder(fence) === undefined ||
      !portal ||
      portal.missing
    ) {
      fenceMenu(event, fence);
      return;
    }
    event.preventDefault();
    const relist = () => setTimeout(() => void ops.listPortal(fence), SYSTEM_COMMAND_SETTLE_MS);
    hostApi.shellMenu([], event.clientX, event.clientY, portal.dir).then(relist, relist);
  }

  async function itemMenu(event: MouseEvent, item: FolderEntry, container: string): Promise<void> {
    event.preventDefault();
    if (!state.selection.has(item.path)) ops.setSelection([item.path]);
    let verb: string | null = null;
    try {
      verb = await hostApi.shellMenu(
        [...state.selection],
        event.clientX,
        event.clientY,
        undefined,
        event.shiftKey,
      );
    } catch {
      return;
    }
    if (verb === "rename") openRename(state, item.path, container);
    else if (verb) {
      setTimeout(() => void ops.reloadDesktop().catch(() => {}), SYSTEM_COMMAND_SETTLE_MS);
    }
  }

  /** A double click on the empty desk hides or shows the fences when the setting asks. */
  function deskDoubleClick(event: MouseEvent): void {
    if (event.target !== event.currentTarget) return;
    if (state.settings.value.dblClick !== "toggle") return;
    env.toggleHidden();
  }

  return {
    env,
    deskMenu,
    fenceMenu,
    fenceBodyMenu,
    itemMenu: (event: MouseEvent, item: FolderEntry, container: string) =>
      void itemMenu(event, item, container),
    deskDoubleClick,
    closeMenu: () => {
      state.menu = null;
    },
  };
}
