import type { MovedItem } from "../../shared";
import type { FileHost } from "../state/deskAccess";

// The host stops a batch at its first failure and then reports nothing of
// what it did before, so a batch that fails part-way would leave moved
// files the page does not know of. Asking one item at a time keeps every
// item's outcome known: what the host reports done is done, the rest is not.

/** What a stepwise file action did before it ended, and why it ended early. */
export interface Stepwise<T> {
  done: T[];
  /** The error of the item that failed; absent when all went through. */
  error?: unknown;
}

/**
 * Moves the items into the folder one by one, in order; `exactNames[i]`, when
 * given, is the name that item i should get where it is free. Stops at the
 * first failure.
 */
export async function moveEach(
  host: Pick<FileHost, "move">,
  paths: readonly string[],
  destDir: string,
  exactNames?: readonly string[],
): Promise<Stepwise<MovedItem>> {
  const done: MovedItem[] = [];
  for (const [i, path] of paths.entries()) {
    try {
      const name = exactNames?.[i];
      done.push(...(await host.move([path], destDir, name === undefined ? undefined : [name])));
    } catch (error) {
      return { done, error };
    }
  }
  return { done };
}

/** Sends the items to the Recycle Bin one by one; stops at the first failure. */
export async function trashEach(
  host: Pick<FileHost, "trash">,
  paths: readonly string[],
): Promise<Stepwise<string>> {
  const done: string[] = [];
  for (const path of paths) {
    try {
      await host.trash([path]);
      done.push(path);
    } catch (error) {
      return { done, error };
    }
  }
  return { done };
}
