// Inline rename of a desktop or portal item: the end of its box.
import { hostApi, renameInLayout, type FolderEntry } from "../../shared";
import type { Desk } from "../state/deskOps";
import type { Notices } from "../notices/notices";
import { renameTargetName } from "./renameRule";

export function createRename({ state, ops }: Desk, notices: Notices) {
  async function renameCommit(item: FolderEntry, text: string): Promise<void> {
    // The loss of focus after Enter commits a second time; only the first counts.
    if (state.renamingPath !== item.path) return;
    state.renamingPath = null;
    const name = renameTargetName(item, text);
    if (name === null) return;
    try {
      const path = await hostApi.rename(item.path, name);
      state.layout.update((layout) => void renameInLayout(layout, item.path, path));
      ops.pushUndo({ kind: "rename", from: item.path, to: path });
      ops.setSelection([path]);
      await ops.reloadDesktop();
    } catch (error) {
      notices.showError(error);
    }
  }

  return {
    renameCommit: (item: FolderEntry, text: string) => void renameCommit(item, text),
    renameCancel: () => {
      state.renamingPath = null;
    },
  };
}
