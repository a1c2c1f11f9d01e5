import {
  baseName,
  parentDir,
  renameInLayout,
  translate,
  type KnownFolders,
  type LayoutDoc,
  type MovedItem,
} from "../../shared";
import type { DeskAccess } from "../state/deskAccess";
import type { UndoEntry } from "../state/deskState";
import { tracked } from "./inBatches";
import { dropGonePlaces, forgetPaths, isOnDesktopFolder } from "./layoutEdits";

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

function followReverted(
  layout: LayoutDoc,
  reverted: readonly Reverted[],
  known: KnownFolders | null,
): LayoutDoc {
  for (const r of reverted) {
    if ("copy" in r) {
      forgetPaths(layout, [r.copy]);
      continue;
    }
    renameInLayout(layout, r.moved, r.back);
    // Back in a folder off the desk, the item has no place on it, as before
    // the move: a place kept under its path there would outlive the item
    // once that folder moves.
    if (!isOnDesktopFolder(r.back, known)) delete layout.loose[r.back];
  }
  return layout;
}

/** Where a record goes back: a copy to the Recycle Bin, a moved item to its old folder. */
function wayBack(m: MovedItem): string {
  return m.copied ? "bin" : `folder:${parentDir(m.from)}`;
}

/** A move taken back only in part: the records still to take back. */
class UndoStopped {
  constructor(
    readonly rest: MovedItem[],
    readonly taken: number,
  ) {}
}

/**
 * Takes back a move, newest item first, in batches of items that go the same
 * way: copies go to the Recycle Bin; moved items go back to their old folder
 * under their old name where that name is free, else under a free numbered
 * name: nothing is ever replaced. Answers the layout to restore: the one from
 * before, with a numbered item in its old place. When a step fails or the
 * user cancels, the steps already taken stay and the layout follows them (so
 * that it names what is on disk); the failure is thrown, and a cancel throws
 * what is left to take back.
 */
async function undoMove(
  a: DeskAccess,
  entry: MoveEntry,
): Promise<{ before: LayoutDoc; back: string[] }> {
  const newestFirst = [...entry.moves].reverse();
  const run = await tracked<MovedItem, Reverted>(
    a,
    "progress.undoing",
    newestFirst,
    async (batch) => {
      const first = batch[0] as MovedItem;
      if (first.copied) {
        const answer = await a.host.trash(batch.map((m) => m.to));
        return { done: answer.done.map((copy) => ({ copy })), error: answer.error };
      }
      const answer = await a.host.move(
        batch.map((m) => m.to),
        parentDir(first.from),
        batch.map((m) => baseName(m.from)),
      );
      const moved = new Map(answer.done.map((d) => [d.from, d.to]));
      // An item the host passed over already lies back in its folder.
      const reached = answer.error === null ? batch : batch.filter((m) => moved.has(m.to));
      return {
        done: reached.map((m) => ({ moved: m.to, back: moved.get(m.to) ?? m.to })),
        error: answer.error,
      };
    },
    wayBack,
  );
  const reverted = run.done;
  if ("error" in run || run.cancelled) {
    a.layout.update((layout) => followReverted(layout, reverted, a.knownFolders()));
    if ("error" in run) throw run.error;
    const taken = new Set(reverted.map((r) => ("copy" in r ? r.copy : r.moved)));
    throw new UndoStopped(
      entry.moves.filter((m) => !taken.has(m.to)),
      reverted.length,
    );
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
    if (error instanceof UndoStopped && entry.kind === "move") {
      // Cancelled: what is left can be taken back with the next Undo.
      a.pushUndo({ ...entry, moves: error.rest });
      a.notices.showToast(translate("toast.undoStopped", { n: error.taken }));
    } else {
      a.notices.showError(error);
    }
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
