import { baseName, parentDir, renameInLayout, translate, type LayoutDoc } from "../../shared";
import type { DeskAccess } from "../state/deskAccess";
import type { UndoEntry } from "../state/deskState";
import { dropGonePlaces, forgetPaths } from "./layoutEdits";

/** How many steps back the desk remembers. */
export const UNDO_DEPTH = 50;

/** Records an undoable step; past the depth the oldest step is forgotten. */
export function pushUndo(stack: UndoEntry[], entry: UndoEntry): void {
  stack.push(entry);
  if (stack.length > UNDO_DEPTH) stack.splice(0, stack.length - UNDO_DEPTH);
}

type MoveEntry = Extract<UndoEntry, { kind: "move" }>;

/** What taking back one moved or copied item did. */
type Reverted = { copy: string } | { moved: string; back: string };

function followReverted(layout: LayoutDoc, reverted: readonly Reverted[]): LayoutDoc {
  for (const r of reverted) {
    if ("copy" in r) forgetPaths(layout, [r.copy]);
    else renameInLayout(layout, r.moved, r.back);
  }
  return layout;
}

/**
 * Takes back a move, newest item first: a copy goes to the Recycle Bin; a
 * moved item goes back to its old folder under its old name where that name
 * is free, else under a free numbered name: nothing is ever replaced. Answers
 * the layout to restore: the one from before, with a numbered item in its old
 * place. When a step fails, the steps already taken stay, the layout follows
 * them (so that it names what is on disk), and the failure is thrown.
 */
async function undoMove(
  a: DeskAccess,
  entry: MoveEntry,
): Promise<{ before: LayoutDoc; back: string[] }> {
  const reverted: Reverted[] = [];
  for (const m of [...entry.moves].reverse()) {
    try {
      if (m.copied) {
        await a.host.trash([m.to]);
        reverted.push({ copy: m.to });
      } else {
        const answer = await a.host.move([m.to], parentDir(m.from), [baseName(m.from)]);
        reverted.push({ moved: m.to, back: answer[0]?.to ?? m.to });
      }
    } catch (error) {
      a.layout.update((layout) => followReverted(layout, reverted));
      throw error;
    }
  }
  const before = entry.before;
  const back: string[] = [];
  for (const r of reverted) {
    if (!("moved" in r)) continue;
    back.push(r.back);
    const original = entry.moves.find((m) => m.to === r.moved);
    if (original && original.from !== r.back) renameInLayout(before, original.from, r.back);
  }
  return { before, back };
}

/**
 * Ctrl+Z, the menu's Undo and every notice's Undo button: takes back the
 * newest entry. A failure shows its notice and the entry is gone.
 */
export async function undoLast(a: DeskAccess, take: () => UndoEntry | undefined): Promise<void> {
  const entry = take();
  if (!entry) {
    a.notices.showToast(translate("toast.nothingToUndo"));
    return;
  }
  let restore: LayoutDoc | null = null;
  let back: string[] = [];
  try {
    if (entry.kind === "layout") restore = entry.before;
    else if (entry.kind === "move") ({ before: restore, back } = await undoMove(a, entry));
    else if (entry.kind === "label") await a.host.renameLauncher(entry.path, entry.from);
    else {
      // The host refuses a name that something else took meanwhile.
      const back = await a.host.rename(entry.to, baseName(entry.from));
      a.layout.update((layout) => renameInLayout(layout, entry.to, back));
    }
  } catch (error) {
    a.notices.showError(error);
    await a.reloadDesktop().catch(() => {});
    return;
  }
  let reloadError: { error: unknown } | null = null;
  try {
    await a.reloadDesktop();
  } catch (error) {
    reloadError = { error };
  }
  if (restore) {
    // A restored layout names only what is there: places of items sent to
    // the Recycle Bin or moved away since are not brought back. Items moved
    // back just now count as there even when the listing failed.
    const present = [...a.desktopItems(), ...back.map((path) => ({ path }))];
    a.layout.replace(dropGonePlaces(restore, present, a.layout.value));
  }
  if (reloadError) a.notices.showError(reloadError.error);
  else a.notices.showToast(translate("toast.undone"));
}
