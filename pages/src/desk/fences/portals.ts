import { markRaw, watch, type WatchStopHandle } from "vue";
import { baseName, hostApi, parentDir, type FenceRecord, type FolderEntry } from "../../shared";
import { COMMANDS_IN_ORDER } from "../../platform";
import type { Desk } from "../state/deskOps";

/** The host's answer for a portal folder that does not lie in its root. */
export const OUTSIDE_ROOT = "outside-root";

/** The folder a portal fence shows now: its subfolder, else its root. */
export function currentFolder(fence: FenceRecord): string | undefined {
  if (!fence.portal) return undefined;
  return fence.portal.sub || fence.portal.root;
}

/**
 * Whether the header shows the crumb and the "‹" button: the portal stands in
 * a subfolder below its root.
 */
export function hasCrumb(fence: FenceRecord): boolean {
  const portal = fence.portal;
  return (
    portal !== undefined &&
    Boolean(portal.sub) &&
    portal.sub !== portal.root &&
    baseName(portal.sub) !== ""
  );
}

/** Whether going up leaves the subfolder: it is another folder than the root. */
export function canGoUp(fence: FenceRecord): boolean {
  const portal = fence.portal;
  return portal !== undefined && Boolean(portal.sub) && portal.sub !== portal.root;
}

function isRealFolder(item: FolderEntry): boolean {
  return item.is_dir && !item.virt;
}

/** Listing portal fences' folders, following them, and navigating inside them. */
export function createPortalOps({ state, ops }: Desk) {
  // The folders this page has asked the host to watch.
  const watched = new Set<string>();

  /** The portal shows its root again, as stored; no undo entry. */
  function backToRoot(id: string): void {
    ops.updateFence(
      id,
      (f) => {
        if (f.portal) f.portal.sub = f.portal.root;
      },
      false,
    );
  }

  async function listPortal(fence: FenceRecord): Promise<void> {
    const dir = currentFolder(fence);
    if (dir === undefined) return;
    // The host lists and watches a folder only where it lies in the root as
    // the file system resolves both: the page cannot see where links lead.
    // A folder not made yet is taken where it will be, so that the portal
    // lists it once it is made.
    const root = fence.portal?.root;
    // A change made after a listing but before its folder's watch stands is
    // reported by nobody, and the portal would show it stale (a deleted
    // folder's files, say) until something else changed there. So the first
    // time, the watch is asked for before the listing, and where commands
    // may overtake each other the listing waits for it.
    const first = !watched.has(dir);
    if (first) {
      watched.add(dir);
      const watching = hostApi.watch([dir], root).catch(() => {});
      if (!COMMANDS_IN_ORDER) await watching;
    }
    try {
      const items = await hostApi.listFolder(dir, root);
      state.portalStates[fence.id] = { dir, items: markRaw(items), missing: false };
    } catch (error) {
      state.portalStates[fence.id] = { dir, items: [], missing: true };
      // A folder that leads out of the root (through a link inside it) is
      // refused, and the stored folder is repaired: the portal goes back to
      // its root.
      if (error === OUTSIDE_ROOT && dir !== root) backToRoot(fence.id);
    }
    // A folder that is not there is watched once it is made (a stick plugged
    // in, a folder restored), and the portal lists it then. Without a watch
    // the portal is simply not refreshed by changes.
    if (!first) hostApi.watch([dir], root).catch(() => {});
  }

  function activateItem(item: FolderEntry, container: string): void {
    const fence = state.layout.value.fences.find((f) => f.id === container);
    if (fence?.portal && isRealFolder(item)) {
      ops.updateFence(
        fence.id,
        (f) => {
          if (f.portal) f.portal.sub = item.path;
        },
        false,
      );
      ops.setSelection([]);
      return;
    }
    hostApi.open(item.path).catch(() => {});
  }

  function portalUp(fence: FenceRecord): void {
    if (!canGoUp(fence)) return;
    ops.updateFence(
      fence.id,
      (f) => {
        if (f.portal) f.portal.sub = parentDir(f.portal.sub);
      },
      false,
    );
  }

  return { listPortal, activateItem, portalUp };
}

/**
 * Lists every portal fence this window shows that has not been listed, or
 * whose folder has changed since: new portals, navigation and other windows'
 * changes are listed without being asked for.
 */
export function followPortals({ state, view, ops }: Desk): WatchStopHandle {
  // A listing on its way counts as done, so that other changes meanwhile do
  // not ask for the same folder again.
  const pending = new Map<string, string>();
  return watch(
    () =>
      view.fencesDrawn.value.map(
        (fence) => [fence, currentFolder(fence), state.portalStates[fence.id]?.dir] as const,
      ),
    (entries) => {
      for (const [fence, dir, listed] of entries) {
        if (dir === undefined || dir === listed || pending.get(fence.id) === dir) continue;
        pending.set(fence.id, dir);
        void ops.listPortal(fence).finally(() => {
          if (pending.get(fence.id) === dir) pending.delete(fence.id);
        });
      }
    },
    { immediate: true },
  );
}
