import { watch, type WatchStopHandle } from "vue";
import type { Desk } from "../state/deskOps";
import type { DeskState } from "../state/deskState";

/**
 * Whether the desk hides its items: while the layout is hidden only the
 * widget fences show, and they hold no items. Nothing may then act on an
 * item, since the user cannot see what would be copied, moved or trashed.
 */
export function itemsHidden(state: Pick<DeskState, "layout">): boolean {
  return state.layout.value.hidden === true;
}

/** Shows the hidden items again, as the desktop menu's "Show fences" does. */
export function showDesk(state: Pick<DeskState, "layout">): void {
  if (!itemsHidden(state)) return;
  state.layout.update((layout) => {
    layout.hidden = false;
  });
}

/**
 * When the desk is hidden, in this window or another, the selection and an
 * open rename go with the items: a key pressed afterwards must not act on
 * what the user no longer sees.
 */
export function followHiddenDesk({ state }: Desk): WatchStopHandle {
  return watch(
    () => itemsHidden(state),
    (hidden) => {
      if (!hidden) return;
      state.selection.clear();
      state.renamingPath = null;
    },
  );
}
