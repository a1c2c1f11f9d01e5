import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ASK_AGAIN_MS } from "./askAgain";

// A stand-in for the browser's WebSocket that the test opens, answers and
// closes as the host would.
class FakeSocket extends EventTarget {
  static OPEN = 1;
  static all: FakeSocket[] = [];
  readyState = 0;
  sent: unknown[] = [];
  constructor(readonly url: string) {
    super();
    FakeSocket.all.push(this);
  }
  send(text: string): void {
    this.sent.push(JSON.parse(text));
  }
  open(): void {
    this.readyState = FakeSocket.OPEN;
    this.dispatchEvent(new Event("open"));
  }
  frame(value: unknown): void {
    this.dispatchEvent(new MessageEvent("message", { data: JSON.stringify(value) }));
  }
  /** Acknowledges every registration sent so far. */
  acknowledge(): void {
    for (const frame of this.sent as { listen?: string }[])
      if (frame.listen) this.frame({ listening: frame.listen });
  }
  close(): void {
    this.readyState = 3;
    this.dispatchEvent(new Event("close"));
  }
}

const latest = () => FakeSocket.all.at(-1)!;

beforeEach(() => {
  vi.useFakeTimers();
  vi.resetModules();
  FakeSocket.all = [];
  vi.stubGlobal("WebSocket", FakeSocket);
  vi.stubGlobal("window", {
    location: new URL("http://127.0.0.1:4000/desk?label=desk-0&token=t0"),
    history: { state: null, replaceState: () => {} },
  });
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe("the event channel", () => {
  it("opens a closed socket again, names every event again and tells the page once they are all heard", async () => {
    const { listen, onEventsResumed } = await import("./events");
    const heard: unknown[] = [];
    const resumed = vi.fn();
    onEventsResumed(resumed);
    const listening = Promise.all([
      listen("fs-changed", ({ payload }) => heard.push(payload)),
      listen("doc-changed", ({ payload }) => heard.push(payload)),
    ]);
    latest().open();
    latest().acknowledge();
    await listening;
    expect(resumed).not.toHaveBeenCalled();

    // The host ran out of descriptors: the socket closes, and opening it
    // again fails once before the host recovers.
    latest().close();
    await vi.advanceTimersByTimeAsync(ASK_AGAIN_MS[0]!);
    expect(FakeSocket.all).toHaveLength(2);
    latest().close();
    await vi.advanceTimersByTimeAsync(ASK_AGAIN_MS[1]!);
    expect(FakeSocket.all).toHaveLength(3);
    latest().open();
    expect(latest().sent).toEqual([{ listen: "fs-changed" }, { listen: "doc-changed" }]);
    latest().frame({ listening: "fs-changed" });
    expect(resumed).not.toHaveBeenCalled();
    latest().frame({ listening: "doc-changed" });
    expect(resumed).toHaveBeenCalledTimes(1);

    latest().frame({ event: "fs-changed", payload: ["/home/ada/Desktop"] });
    expect(heard).toEqual([["/home/ada/Desktop"]]);
  });

  it("lets a listener whose first socket failed hear events once a later one opens", async () => {
    const { listen } = await import("./events");
    const heard: unknown[] = [];
    let done = false;
    void listen("system", ({ payload }) => heard.push(payload)).then(() => (done = true));
    latest().close();
    await vi.advanceTimersByTimeAsync(ASK_AGAIN_MS[0]!);
    expect(done).toBe(false);
    latest().open();
    latest().acknowledge();
    await vi.advanceTimersByTimeAsync(0);
    expect(done).toBe(true);
    latest().frame({ event: "system", payload: { busy: true } });
    expect(heard).toEqual([{ busy: true }]);
  });

  it("stops listening to an event when its last handler goes, and names it again for a new one", async () => {
    const { listen } = await import("./events");
    const first = listen("system", () => {});
    latest().open();
    latest().acknowledge();
    (await first)();
    expect(latest().sent.at(-1)).toEqual({ unlisten: "system" });
    void listen("system", () => {});
    expect(latest().sent.at(-1)).toEqual({ listen: "system" });
  });
});
