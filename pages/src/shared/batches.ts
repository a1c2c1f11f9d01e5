/**
 * File actions over many items go to the host in batches, not one call per
 * item: each call costs a round trip and a turn of the host's main thread.
 * The host stops a batch at its first failure and says what it did before,
 * so every item's outcome stays known. Batches grow while calls come back
 * quickly and shrink when they are slow (copies onto another drive), so that
 * progress moves and a cancel is honoured soon.
 */

/** A host call's answer over several items: those done, and the failure that stopped it. */
export interface Partly<R> {
  done: R[];
  error: string | null;
}

/** What a run over many items did before it ended. */
export interface BatchRun<R> {
  done: R[];
  /** The failure that stopped the run; absent when it was not stopped by one. */
  error?: unknown;
  /** The run was cancelled before every item was sent. */
  cancelled?: true;
}

export interface BatchOptions<T> {
  /** Items of different keys never share a call (another folder, another command). */
  keyOf?: (item: T) => string;
  /** Told after each answered call how many items have been handled. */
  progress?: (handled: number) => void;
  /** Asked before each call: true stops the run there. */
  cancelled?: () => boolean;
  /** A monotonic clock in ms. */
  now?: () => number;
}

/** The first call's size: small, so a slow first item is not a long wait. */
export const FIRST_BATCH = 16;
/** No call carries more items than this. */
export const MAX_BATCH = 1000;
/** The time one call should take, in ms. */
export const BATCH_TARGET_MS = 150;

/**
 * The next call's size, after a call of `count` items (at most `size`, fewer
 * where the key changed) took `elapsed` ms: as many as fit in the target
 * time at that pace, but never more than four times, nor less than a quarter
 * of, the size before.
 */
export function nextBatchSize(size: number, count: number, elapsed: number): number {
  const fit = elapsed > 0 ? (BATCH_TARGET_MS * count) / elapsed : Infinity;
  const next = Math.min(size * 4, Math.max(size / 4, fit));
  return Math.max(1, Math.min(MAX_BATCH, Math.round(next)));
}

/** The length of the batch from `start`: at most `size` items, all of one key. */
function batchEnd<T>(
  items: readonly T[],
  start: number,
  size: number,
  keyOf?: (item: T) => string,
) {
  const limit = Math.min(items.length, start + size);
  if (!keyOf) return limit;
  const key = keyOf(items[start] as T);
  let end = start + 1;
  while (end < limit && keyOf(items[end] as T) === key) end++;
  return end;
}

/**
 * Sends the items in order, batch by batch, until all are sent, one fails
 * (the host's error, or a call that failed as a whole) or the run is
 * cancelled. Answers every result the host reported done.
 */
export async function runInBatches<T, R>(
  items: readonly T[],
  send: (batch: T[]) => Promise<Partly<R>>,
  options: BatchOptions<T> = {},
): Promise<BatchRun<R>> {
  const now = options.now ?? (() => performance.now());
  const done: R[] = [];
  let size = FIRST_BATCH;
  let start = 0;
  while (start < items.length) {
    if (options.cancelled?.()) return { done, cancelled: true };
    const end = batchEnd(items, start, size, options.keyOf);
    const began = now();
    let answer: Partly<R>;
    try {
      answer = await send(items.slice(start, end));
    } catch (error) {
      return { done, error };
    }
    done.push(...answer.done);
    if (answer.error !== null) return { done, error: answer.error };
    size = nextBatchSize(size, end - start, now() - began);
    start = end;
    options.progress?.(start);
  }
  return { done };
}
