// Inline rename of a desktop or portal item: where its box opens, and its end.
import { hostApi, renameInLayout, type FolderEntry } from "../../shared";
import type { Desk } from "../state/deskOps";
import type { DeskState } from "../state/deskState";
import type { Notices } from "../notices/notices";
import { drawnContainer } from "../tiles/drawnTile";
import { isLauncher, renameTargetName } from "./renameRule";

/**
 * Opens the rename box of the path in one tile: the one in `container` (the
 * tile the user pointed at), else the first tile drawn for the path. A file
 * drawn twice (on the desk and in a portal of the Desktop) gets one box,
 * which keeps the focus. With no tile drawn (the file went away, its fence
 * is rolled up) nothing opens: the page's keys wait while a box is open, and
 * would wait for one that is never drawn.
 */
export function openRename(
  state: Pick<DeskState, "renamingPath" | "renamingIn">,
  path: string,
  container: string | null = drawnContainer(path),
): void {
  if (container === null) return;
  state.renamingPath = path;
  state.renamingIn = container;
}

export function createRename({ state, ops }: Desk, notices: Notices) {
  function close(): void {
    state.renamingPath = null;
    state.renamingIn = null;
  }

  async function renameCommit(item: FolderEntry, text: string): Promise<void> {
    // The loss of focus after Enter commits a second time; only the first counts.
    if (state.renamingPath !== item.path) return;
    close();
    const name = renameTargetName(item, text);
    if (name === null) return;
    try {
      if (isLauncher(item)) {
        // A launcher keeps its file and shows the new name written in it.
        await hostApi.renameLauncher(item.path, name);
        ops.pushUndo({ kind: "label", path: item.path, from: item.label, to: name });
        ops.setSelection([item.path]);
      } else {
        const path = await hostApi.rename(item.path, name);
        state.layout.update((layout) => void renameInLayout(layout, item.path, path));
        ops.pushUndo({ kind: "rename", from: item.path, to: path });
        ops.setSelection([path]);
      }
      await ops.reloadDesktop();
    } catch (error) {
      notices.showError(error);
    }
  }

  return {
    renameCommit: (item: FolderEntry, text: string) => void renameCommit(item, text),
    renameCancel: close,
    renameGone: (item: FolderEntry, container: string) => {
      if (state.renamingPath === item.path && state.renamingIn === container) close();
    },
  };
}
