import { describe, expect, it } from "vitest";
import { FIRST_BATCH, MAX_BATCH, nextBatchSize, runInBatches, type Partly } from "./batches";

/** A host that does every item of a call, failing at the items named; calls are noted. */
function host(failAt: ReadonlySet<number> = new Set(), ms = 0) {
  const calls: number[][] = [];
  let clock = 0;
  return {
    calls,
    now: () => clock,
    send: async (batch: number[]): Promise<Partly<number>> => {
      calls.push(batch);
      clock += ms * batch.length;
      const done: number[] = [];
      for (const item of batch) {
        if (failAt.has(item)) return { done, error: `no ${item}` };
        done.push(item);
      }
      return { done, error: null };
    },
  };
}

const items = (n: number) => Array.from({ length: n }, (_, i) => i);

describe("runInBatches", () => {
  it("sends every item once, in order, in far fewer calls than items", async () => {
    const h = host();
    const progress: number[] = [];
    const run = await runInBatches(items(2000), h.send, {
      now: h.now,
      progress: (n) => progress.push(n),
    });
    expect(run).toEqual({ done: items(2000) });
    expect(h.calls.flat()).toEqual(items(2000));
    expect(h.calls[0]).toHaveLength(FIRST_BATCH);
    expect(h.calls.length).toBeLessThan(10);
    expect(progress.at(-1)).toBe(2000);
  });

  it.each([
    { what: "in the first call", failAt: 3, done: [0, 1, 2] },
    { what: "in a later call", failAt: 100, done: items(100) },
  ])("stops at a failure $what and answers what was done before it", async ({ failAt, done }) => {
    const h = host(new Set([failAt]));
    const run = await runInBatches(items(500), h.send, { now: h.now });
    expect(run).toEqual({ done, error: `no ${failAt}` });
    expect(Math.max(...h.calls.flat())).toBeLessThan(failAt + MAX_BATCH);
    expect(h.calls.at(-1)).toContain(failAt);
  });

  it("stops when a call fails as a whole, keeping what earlier calls did", async () => {
    let call = 0;
    const run = await runInBatches(items(100), async (batch) => {
      if (++call === 2) throw new Error("gone");
      return { done: batch, error: null };
    });
    expect(run.done).toEqual(items(FIRST_BATCH));
    expect(run.error).toEqual(new Error("gone"));
  });

  it("stops at a cancel after the call under way", async () => {
    const h = host();
    let cancel = false;
    const run = await runInBatches(items(100), h.send, {
      now: h.now,
      progress: () => (cancel = true),
      cancelled: () => cancel,
    });
    expect(run).toEqual({ done: items(FIRST_BATCH), cancelled: true });
    expect(h.calls).toHaveLength(1);
  });

  it("never mixes keys in one call", async () => {
    const h = host();
    const keyOf = (n: number) => (n < 3 || n >= 40 ? "a" : "b");
    await runInBatches(items(60), h.send, { now: h.now, keyOf });
    for (const call of h.calls) expect(new Set(call.map(keyOf)).size).toBe(1);
    expect(h.calls.flat()).toEqual(items(60));
  });

  it("keeps slow calls short", async () => {
    const h = host(new Set(), 100);
    await runInBatches(items(40), h.send, { now: h.now });
    expect(h.calls.slice(1).every((call) => call.length <= 4)).toBe(true);
  });
});

describe("nextBatchSize", () => {
  it.each([
    { what: "grows at most fourfold", size: 16, count: 16, elapsed: 1, next: 64 },
    { what: "grows without a measured time", size: 16, count: 16, elapsed: 0, next: 64 },
    { what: "fits the target time", size: 100, count: 100, elapsed: 300, next: 50 },
    { what: "shrinks at most to a quarter", size: 100, count: 100, elapsed: 60000, next: 25 },
    { what: "never below one", size: 1, count: 1, elapsed: 60000, next: 1 },
    {
      what: "never above the most",
      size: MAX_BATCH,
      count: MAX_BATCH,
      elapsed: 1,
      next: MAX_BATCH,
    },
    {
      what: "counts a call cut short by its key at its pace",
      size: 400,
      count: 2,
      elapsed: 1,
      next: 300,
    },
  ])("$what", ({ size, count, elapsed, next }) => {
    expect(nextBatchSize(size, count, elapsed)).toBe(next);
  });
});
