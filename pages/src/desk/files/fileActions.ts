import { renameInLayout, translate } from "../../shared";
import type { DeskAccess } from "../state/deskAccess";
import { dropGonePlaces, forgetPaths, memberIndex } from "./layoutEdits";
import { setSelection, type SelectionState } from "../pointer/selection";
import { endedEarly, pasteInBatches, trashInBatches } from "./inBatches";

function selectedFiles(state: SelectionState): string[] {
  return [...state.selection].filter((p) => !p.startsWith("::"));
}

/** Ctrl+C and Ctrl+X: the selected files onto the clipboard. No undo entry. */
export async function copySelection(
  a: DeskAccess,
  state: SelectionState,
  cut: boolean,
): Promise<void> {
  const paths = selectedFiles(state);
  if (paths.length === 0) return;
  try {
    if (await a.host.clipboardCopy(paths, cut)) {
      a.notices.showToast(translate(cut ? "toast.cut" : "toast.clipCopied", { n: paths.length }));
    }
  } catch (error) {
    a.notices.showError(error);
  }
}

/** The folder a paste goes into: the active portal's current folder, else the Desktop folder. */
function pasteFolder(a: DeskAccess, state: SelectionState, desktop: string): string {
  const fence = a.fence(state.activeContainer);
  if (fence?.kind === "portal" && fence.portal) return fence.portal.sub || fence.portal.root;
  return desktop;
}

/**
 * Ctrl+V: the clipboard's files into the active portal's folder or the
 * Desktop folder; with a group fence active they also join that fence. They
 * go to the host in batches: a failure or a cancel part-way keeps exactly
 * what the host reported done, with its undo entry, and what it did not
 * reach stays where it was (a cut's originals included).
 */
export async function pasteClipboard(a: DeskAccess, state: SelectionState): Promise<void> {
  const known = a.knownFolders();
  if (!known) return;
  const dest = pasteFolder(a, state, known.desktop);
  const active = state.activeContainer;
  const before = a.layout.snapshot();
  let paths: string[];
  try {
    ({ paths } = await a.host.clipboardFiles());
  } catch (error) {
    a.notices.showError(error);
    return;
  }
  if (paths.length === 0) return;
  const result = await pasteInBatches(a, paths, dest);
  const moves = result.done;
  const failed = "error" in result;
  if (moves.length > 0) {
    a.leftDesktop(moves.filter((m) => !m.copied).map((m) => m.from));
    a.layout.update((layout) => {
      // A moved item keeps its place under its new path; a copied one leaves
      // its source where it was.
      for (const m of moves) if (!m.copied) renameInLayout(layout, m.from, m.to);
      const fence = layout.fences.find((f) => f.id === active);
      if (fence?.kind === "group") {
        for (const m of moves) if (memberIndex(fence.items, m.to) < 0) fence.items.push(m.to);
      }
    });
    a.pushUndo({ kind: "move", moves, before });
  }
  if (moves.length > 0 || failed) {
    try {
      await a.reloadDesktop();
      // A failed item may have left part of a folder's copy: it is listed
      // again with the rest, and the layout names only what is there.
      if (failed) a.layout.update((layout) => dropGonePlaces(layout, a.desktopItems()));
      if (moves.length > 0) {
        setSelection(
          state,
          moves.map((m) => m.to),
        );
        a.notices.showToast(translate("toast.pasted", { n: moves.length }), true);
      }
    } catch (error) {
      // A failed paste says why it stopped, not that the listing failed too.
      if (!failed) a.notices.showError(error);
    }
  }
  if (failed) a.notices.showError(result.error);
}

/** Delete: the selected files to the Recycle Bin. No undo entry: they lie in the Bin. */
export async function trashSelection(a: DeskAccess, state: SelectionState): Promise<void> {
  const paths = selectedFiles(state);
  if (paths.length === 0) return;
  const result = await trashInBatches(a, paths);
  if (result.done.length > 0) {
    a.leftDesktop(result.done);
    a.layout.update((layout) => forgetPaths(layout, result.done));
    for (const path of result.done) state.selection.delete(path);
    a.notices.showToast(translate("toast.trashed", { n: result.done.length }));
  }
  if ("error" in result) a.notices.showError(result.error);
  // What a cancel left where it was stays selected.
  if (!endedEarly(result)) state.selection.clear();
}
