import { onBeforeUnmount, onMounted } from "vue";
import type { Desk } from "../state/deskOps";
import { itemsHidden } from "../tiles/hiddenDesk";
import { actionForKey, type DeskActionContext } from "./deskActions";
import { openRename } from "./rename";
import { drawnContainer } from "../tiles/drawnTile";

/** What the desk's command table acts on, read from and done to the page. */
export function deskActionContext({ state, ops }: Desk): DeskActionContext {
  return {
    menuOpen: () => state.menu !== null,
    closeMenu: () => {
      state.menu = null;
    },
    gameExpanded: () => state.expandedWidget !== null,
    collapseGame: () => {
      state.expandedWidget = null;
    },
    clearSelection: () => state.selection.clear(),
    openPalette: () => {
      state.paletteOpen = true;
    },
    undo: () => void ops.undoLast(),
    canUndo: () => state.undoStack.length > 0,
    selectAll: () => ops.setSelection(ops.visibleItems().map((item) => item.path)),
    copy: (cut) => void ops.copySelection(cut),
    paste: () => void ops.pasteClipboard(),
    trash: () => void ops.trashSelection(),
    renameFirst: () => {
      const first = [...state.selection].find((path) => !path.startsWith("::"));
      if (first !== undefined) openRename(state, first);
    },
    activateSelection: () => {
      for (const path of [...state.selection]) {
        const item = ops.findItem(path);
        if (!item) continue;
        ops.activateItem(item, drawnContainer(path) ?? "loose");
      }
    },
  };
}

/**
 * The page's keys: each key press that reaches the window runs the command
 * the table gives it. Text boxes keep their own keys; nothing runs while an
 * inline rename or a fence title box is open.
 */
export function useDeskKeys(desk: Desk): void {
  const { state } = desk;
  const ctx = deskActionContext(desk);
  function onKey(event: KeyboardEvent): void {
    const target = event.target as Partial<HTMLElement> | null;
    if (target?.tagName === "INPUT" || target?.tagName === "TEXTAREA") return;
    const action = actionForKey(event, {
      editing: state.renamingPath !== null || state.titleEditFence !== null,
      overlay: state.expandedWidget !== null || state.paletteOpen || state.prompt !== null,
      itemsHidden: itemsHidden(state),
    });
    if (!action) return;
    if (event.ctrlKey) event.preventDefault();
    // A key runs its command whether or not its menu entry would be greyed:
    // Ctrl+Z with nothing to undo says so.
    action.run(ctx);
  }
  onMounted(() => window.addEventListener("keydown", onKey));
  onBeforeUnmount(() => window.removeEventListener("keydown", onKey));
}
