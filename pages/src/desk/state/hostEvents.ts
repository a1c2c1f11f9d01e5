import { hostApi, type SystemState } from "../../shared";
import type { Desk } from "../state/deskOps";

/**
 * A folder's path for comparison: exactly as spelled (the file system keeps
 * "desktop" and "Desktop" apart), without trailing separators, which the
 * watcher never gives (a folder stored as "/a/b/" is reported as "/a/b").
 */
function folderKey(path: string): string {
  return path.replace(/\/+$/, "") || (path === "" ? "" : "/");
}

/**
 * Folders changed on disk: the desktop is listed again when it is among
 * them, then every shown portal that lists one of them.
 */
export function onFoldersChanged({ state, view, ops }: Desk, paths: readonly string[]): void {
  const folders = state.knownFolders;
  if (!folders) return;
  // The Desktop was not there when the page started; the host names it once
  // it is made, so a change is the moment to ask where it is.
  if (folders.desktop === "") {
    hostApi.folders().then(
      (known) => {
        if (known.desktop === "" || state.knownFolders?.desktop !== "") return;
        state.knownFolders = known;
        ops.reloadDesktop().catch(() => {});
      },
      () => {},
    );
  }
  const changed = new Set(paths.map(folderKey));
  const desktops = [folders.desktop, folders.public_desktop].filter((dir) => dir !== "");
  if (desktops.some((dir) => changed.has(folderKey(dir)))) {
    ops.reloadDesktop().catch(() => {});
  }
  for (const fence of view.fencesDrawn.value) {
    const portal = state.portalStates[fence.id];
    if (portal && changed.has(folderKey(portal.dir))) void ops.listPortal(fence);
  }
}

/** The system's activity changed; its colours are read only at start. */
export function onSystemChanged({ state }: Desk, payload: SystemState): void {
  state.systemState = { ...state.systemState, busy: payload.busy, low_power: payload.low_power };
}

/**
 * The event channel works again after it was lost: the desktop and every
 * portal drawn are listed again, since their changes meanwhile went unheard.
 */
export function onEventsLost({ view, ops }: Desk): void {
  ops.reloadDesktop().catch(() => {});
  for (const fence of view.fencesDrawn.value) void ops.listPortal(fence);
}
