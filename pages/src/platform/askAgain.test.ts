import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ASK_AGAIN_MS, askUntilAnswered } from "./askAgain";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

// A host that fails the first `failures` asks, then answers with the ask's number.
function flakyHost(failures: number) {
  let asks = 0;
  const ask = vi.fn(async () => {
    asks += 1;
    if (asks <= failures) throw "too many open files";
    return asks;
  });
  return ask;
}

describe("askUntilAnswered", () => {
  it("hands on the first answer and asks no more", async () => {
    const ask = flakyHost(0);
    const answered = vi.fn();
    askUntilAnswered(ask, answered);
    await vi.runAllTimersAsync();
    expect(ask).toHaveBeenCalledTimes(1);
    expect(answered).toHaveBeenCalledWith(1);
  });

  it("asks again after growing waits until the host answers", async () => {
    const ask = flakyHost(6);
    const answered = vi.fn();
    askUntilAnswered(ask, answered);
    await vi.advanceTimersByTimeAsync(0);
    const waits = [...ASK_AGAIN_MS, ASK_AGAIN_MS.at(-1)!, ASK_AGAIN_MS.at(-1)!];
    for (const [i, wait] of waits.entries()) {
      expect(ask).toHaveBeenCalledTimes(i + 1);
      await vi.advanceTimersByTimeAsync(wait - 1);
      expect(ask).toHaveBeenCalledTimes(i + 1);
      await vi.advanceTimersByTimeAsync(1);
    }
    expect(ask).toHaveBeenCalledTimes(7);
    expect(answered).toHaveBeenCalledExactlyOnceWith(7);
  });

  it("stops asking, and hands nothing on, once stopped", async () => {
    const ask = flakyHost(1);
    const answered = vi.fn();
    const stop = askUntilAnswered(ask, answered);
    await vi.advanceTimersByTimeAsync(0);
    stop();
    await vi.runAllTimersAsync();
    expect(ask).toHaveBeenCalledTimes(1);
    expect(answered).not.toHaveBeenCalled();
  });
});
