import { runInBatches, type BatchRun, type MovedItem } from "../../shared";
import type { Notices, ProgressKey } from "../notices/notices";
import type { FileHost } from "../state/deskAccess";

// Many items go to the host in batches, not one call each. The host stops a
// batch at its first failure and says what it did before, so every item's
// outcome stays known: what the host reports done is done, the rest is not.
// An action that lasts over a second shows its count and a Cancel button,
// which stops it after the batch under way.

/** What a file action did before it ended, why it ended early, and whether it was cancelled. */
export type Batched<T> = BatchRun<T>;

/** Whether an action ended before every item was sent: a failure, or a cancel. */
export function endedEarly(run: Batched<unknown>): boolean {
  return "error" in run || run.cancelled === true;
}

type Actor = {
  host: Pick<FileHost, "move" | "trash" | "clipboardPaste">;
  notices: Pick<Notices, "track">;
};

/** Runs `items` in batches under one progress notice of `key`. */
export async function tracked<T, R>(
  a: Pick<Actor, "notices">,
  key: ProgressKey,
  items: readonly T[],
  send: Parameters<typeof runInBatches<T, R>>[1],
  keyOf?: (item: T) => string,
): Promise<Batched<R>> {
  const progress = a.notices.track(key, items.length);
  try {
    return await runInBatches(items, send, {
      keyOf,
      progress: (handled) => progress.advance(handled),
      cancelled: () => progress.cancelled(),
    });
  } finally {
    progress.end();
  }
}

/** Moves the items into the folder, in order; stops at the first failure or a cancel. */
export function moveInBatches(
  a: Actor,
  paths: readonly string[],
  destDir: string,
): Promise<Batched<MovedItem>> {
  return tracked(a, "progress.moving", paths, (batch) => a.host.move(batch, destDir));
}

/** Sends the items to the Recycle Bin, in order; stops at the first failure or a cancel. */
export function trashInBatches(a: Actor, paths: readonly string[]): Promise<Batched<string>> {
  return tracked(a, "progress.trashing", paths, (batch) => a.host.trash(batch));
}

/** Pastes the clipboard's `paths` into the folder, in order; stops at the first failure or a cancel. */
export function pasteInBatches(
  a: Actor,
  paths: readonly string[],
  destDir: string,
): Promise<Batched<MovedItem>> {
  return tracked(a, "progress.pasting", paths, (batch) => a.host.clipboardPaste(destDir, batch));
}
