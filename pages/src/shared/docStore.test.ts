import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { computed, nextTick } from "vue";
import { invoke, listen, type HostEvent } from "../platform";
import { createDocStore } from "./docStore";
import { normalizeSettings } from "./settingsDoc";

vi.mock("../platform", () => ({
  invoke: vi.fn(),
  listen: vi.fn(),
  currentLabel: () => "desk-0",
}));

// A fake bridge: the host's documents, the calls made to it, and the
// "doc-changed" listeners, to which the tests deliver events from any window.
const documents = new Map<string, unknown>();
let listeners: ((event: HostEvent<unknown>) => void)[] = [];
let failReads = false;

function emit(name: string, value: unknown, origin: string): void {
  for (const listener of listeners)
    listener({ event: "doc-changed", payload: { name, value, origin } });
}

function writes(): unknown[] {
  return vi
    .mocked(invoke)
    .mock.calls.filter(([command]) => command === "doc_set")
    .map(([, args]) => args);
}

const settle = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

beforeEach(() => {
  documents.clear();
  listeners = [];
  failReads = false;
  vi.mocked(invoke).mockImplementation(async (command, args = {}) => {
    if (command === "doc_get") {
      if (failReads) throw "store unavailable";
      return documents.get(args.name as string) ?? null;
    }
    if (command === "doc_set") {
      documents.set(args.name as string, args.value);
      return true;
    }
    throw `unknown command ${command}`;
  });
  vi.mocked(listen).mockImplementation(async (event, handler) => {
    if (event === "doc-changed") listeners.push(handler as (event: HostEvent<unknown>) => void);
    return () => {};
  });
});

afterEach(() => vi.mocked(invoke).mockReset());

describe("DocStore", () => {
  it("starts from the normalised default and is ready once the host answers", async () => {
    documents.set("settings", { theme: "light" });
    const store = createDocStore("settings", normalizeSettings);
    expect(store.ready).toBe(false);
    expect(store.value.theme).toBe("auto");
    await settle();
    expect(store.ready).toBe(true);
    expect(store.value.theme).toBe("light");
  });

  it("loads a document that was never stored as the defaults", async () => {
    const store = createDocStore("settings", normalizeSettings);
    await settle();
    expect(store.ready).toBe(true);
    expect(store.value).toEqual(normalizeSettings(null));
  });

  it("keeps the defaults and stays not ready while reads fail, and reads again until the host answers", async () => {
    vi.useFakeTimers();
    try {
      documents.set("settings", { theme: "light" });
      failReads = true;
      const store = createDocStore("settings", normalizeSettings);
      await vi.advanceTimersByTimeAsync(10_000);
      expect(store.ready).toBe(false);
      expect(store.value).toEqual(normalizeSettings(null));
      failReads = false;
      await vi.advanceTimersByTimeAsync(10_000);
      expect(store.ready).toBe(true);
      expect(store.value.theme).toBe("light");
    } finally {
      vi.useRealTimers();
    }
  });

  it("never saves the defaults over a document it could not read", async () => {
    documents.set("layout", { fences: [{ id: "kept" }] });
    failReads = true;
    const store = createDocStore("layout", normalizeSettings);
    await settle();
    store.update((s) => (s.theme = "dark"));
    store.replace(normalizeSettings(null));
    await settle();
    expect(writes()).toEqual([]);
    expect(documents.get("layout")).toEqual({ fences: [{ id: "kept" }] });
  });

  it.each([
    { what: "a repair the file must not keep is saved at once", repaired: true },
    { what: "a document read as it is stored is not saved", repaired: false },
  ])("$what", async ({ repaired }) => {
    documents.set("settings", { theme: "light" });
    createDocStore("settings", normalizeSettings, () => repaired);
    await settle();
    expect(writes()).toEqual(
      repaired
        ? [{ name: "settings", value: normalizeSettings({ theme: "light" }), broadcast: true }]
        : [],
    );
  });

  it("saves the whole document with broadcast on every update", async () => {
    const store = createDocStore("settings", normalizeSettings);
    await settle();
    store.update((s) => (s.glass = 0.6));
    store.update((s) => (s.glass = 0.65));
    await settle();
    expect(writes()).toEqual([
      { name: "settings", value: { ...normalizeSettings(null), glass: 0.6 }, broadcast: true },
      { name: "settings", value: { ...normalizeSettings(null), glass: 0.65 }, broadcast: true },
    ]);
  });

  it("sends each write only once the one before it is answered, so none overtakes another", async () => {
    const store = createDocStore("settings", normalizeSettings);
    await settle();
    const answers: (() => void)[] = [];
    vi.mocked(invoke).mockImplementation(
      (command) =>
        new Promise((resolve, reject) => {
          if (command !== "doc_set") return reject("unexpected");
          // The second answer is a failure: the writes after it still go out.
          answers.push(answers.length === 1 ? () => reject("busy") : () => resolve(true));
        }),
    );
    for (const glass of [0.6, 0.65, 0.7]) store.update((s) => (s.glass = glass));
    const sentGlass = () => writes().map((w) => (w as { value: { glass: number } }).value.glass);
    expect(sentGlass()).toEqual([0.6]);
    answers[0]?.();
    await settle();
    expect(sentGlass()).toEqual([0.6, 0.65]);
    answers[1]?.();
    await settle();
    expect(sentGlass()).toEqual([0.6, 0.65, 0.7]);
  });

  it("replaces the value without normalising it", async () => {
    const store = createDocStore("settings", normalizeSettings);
    await settle();
    const bare = { theme: "dark" } as unknown as ReturnType<typeof normalizeSettings>;
    store.replace(bare);
    expect(store.value).toEqual({ theme: "dark" });
    expect(writes()).toEqual([{ name: "settings", value: { theme: "dark" }, broadcast: true }]);
  });

  it("ignores its own window's change and adopts another window's whole", async () => {
    const store = createDocStore("settings", normalizeSettings);
    await settle();
    store.update((s) => (s.theme = "light"));

    emit("settings", { theme: "dark" }, "desk-0");
    expect(store.value.theme).toBe("light");

    emit("settings", { glass: 0.8 }, "desk-1");
    expect(store.value.theme).toBe("auto");
    expect(store.value.glass).toBe(0.8);
  });

  it("ignores changes of other documents", async () => {
    const store = createDocStore("settings", normalizeSettings);
    await settle();
    emit("layout", { theme: "light" }, "desk-1");
    emit("game-abc", { theme: "light" }, "desk-1");
    expect(store.value.theme).toBe("auto");
  });

  it("does not become ready through an event", async () => {
    failReads = true;
    const store = createDocStore("settings", normalizeSettings);
    await settle();
    emit("settings", { theme: "light" }, "settings");
    expect(store.value.theme).toBe("light");
    expect(store.ready).toBe(false);
  });

  it("redraws views that read the value", async () => {
    const store = createDocStore("settings", normalizeSettings);
    await settle();
    const theme = computed(() => store.value.theme);
    expect(theme.value).toBe("auto");
    store.update((s) => (s.theme = "light"));
    await nextTick();
    expect(theme.value).toBe("light");
    emit("settings", { theme: "dark" }, "desk-1");
    expect(theme.value).toBe("dark");
  });

  it("gives snapshots and sends copies that later changes do not touch", async () => {
    documents.set("settings", { extra: { nested: [1] } });
    const store = createDocStore("settings", normalizeSettings);
    await settle();
    const snapshot = store.snapshot() as unknown as { extra: { nested: number[] } };
    store.update((s) => {
      (s as unknown as { extra: { nested: number[] } }).extra.nested.push(2);
    });
    expect(snapshot.extra.nested).toEqual([1]);
    const [sent] = writes() as { value: { extra: { nested: number[] } } }[];
    store.update((s) => {
      (s as unknown as { extra: { nested: number[] } }).extra.nested.push(3);
    });
    expect(sent?.value.extra.nested).toEqual([1, 2]);
  });

  it("does not notice a failed save and keeps its value", async () => {
    const store = createDocStore("settings", normalizeSettings);
    await settle();
    vi.mocked(invoke).mockRejectedValue("disk full");
    store.update((s) => (s.snap = false));
    await settle();
    expect(store.value.snap).toBe(false);
  });
});
