import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { i18n } from "../../shared";
import { reactive } from "vue";
import type { ProgressNotice } from "../state/deskState";
import { createNotices, errorText, PROGRESS_AFTER_MS, type Notice } from "./notices";

beforeEach(() => {
  i18n.locale = "en";
  vi.useFakeTimers();
});
afterEach(() => vi.useRealTimers());

describe("notices", () => {
  it("show at most three, the oldest leaving first", () => {
    const state = reactive({ toasts: [] as Notice[], progress: [] as ProgressNotice[] });
    const notices = createNotices(state);
    for (const text of ["one", "two", "three", "four"]) notices.showToast(text);
    expect(state.toasts.map((n) => n.text)).toEqual(["two", "three", "four"]);
    expect(new Set(state.toasts.map((n) => n.id)).size).toBe(3);
  });

  it("leave after 3.5 s, or after 6 s with an Undo button", () => {
    const state = reactive({ toasts: [] as Notice[], progress: [] as ProgressNotice[] });
    const notices = createNotices(state);
    notices.showToast("plain");
    notices.showToast("with undo", true);
    vi.advanceTimersByTime(3499);
    expect(state.toasts.map((n) => n.text)).toEqual(["plain", "with undo"]);
    vi.advanceTimersByTime(1);
    expect(state.toasts.map((n) => n.text)).toEqual(["with undo"]);
    vi.advanceTimersByTime(2499);
    expect(state.toasts).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(state.toasts).toEqual([]);
  });

  it.each([
    [
      "copies and moves counted apart, copies first",
      [true, false, false],
      [
        ["1 items copied (different drive)", true],
        ["2 items moved", true],
      ],
    ],
    ["only moves", [false], [["1 items moved", true]]],
    ["only copies", [true, true], [["2 items copied (different drive)", true]]],
    ["nothing", [], []],
  ] as const)("of a move: %s", (_, copied, expected) => {
    const state = reactive({ toasts: [] as Notice[], progress: [] as ProgressNotice[] });
    const notices = createNotices(state);
    notices.toastMoves(copied.map((c, i) => ({ from: `/a/${i}`, to: `/b/${i}`, copied: c })));
    expect(state.toasts.map((n) => [n.text, n.undo])).toEqual(expected);
  });
});

describe("the progress of a file action", () => {
  it("shows once the action has lasted a second, counts, cancels on request and goes at its end", () => {
    const state = reactive({ toasts: [] as Notice[], progress: [] as ProgressNotice[] });
    const notices = createNotices(state);
    const run = notices.track("progress.moving", 2000);
    run.advance(16);
    vi.advanceTimersByTime(PROGRESS_AFTER_MS - 1);
    expect(state.progress).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(state.progress.map((p) => p.text)).toEqual(["Moving 16 of 2000 items…"]);
    run.advance(80);
    expect(state.progress.map((p) => p.text)).toEqual(["Moving 80 of 2000 items…"]);
    expect(run.cancelled()).toBe(false);
    notices.cancel(state.progress[0]!.id);
    expect(run.cancelled()).toBe(true);
    run.end();
    expect(state.progress).toEqual([]);
  });

  it("never shows for an action over within a second", () => {
    const state = reactive({ toasts: [] as Notice[], progress: [] as ProgressNotice[] });
    const run = createNotices(state).track("progress.trashing", 5);
    run.end();
    vi.advanceTimersByTime(PROGRESS_AFTER_MS * 2);
    expect(state.progress).toEqual([]);
  });
});

describe("the text of a failure", () => {
  it.each([
    ["a taken name", "exists", "Something with that name already exists"],
    [
      "a taken name inside a longer text",
      "target exists already",
      "Something with that name already exists",
    ],
    ["an unusable name", "invalid-name", "That name can't be used"],
    [
      "any other text",
      "Permission denied (os error 13)",
      "That didn't work: Permission denied (os error 13)",
    ],
    ["an exception", new Error("boom"), "That didn't work: boom"],
  ])("%s", (_, error, text) => {
    expect(errorText(error)).toBe(text);
  });
});
