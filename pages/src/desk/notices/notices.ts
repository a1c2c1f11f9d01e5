import { translate, type MovedItem } from "../../shared";
import type { ProgressNotice, Toast } from "../state/deskState";

/** One short notice at the bottom of the window; its id is unique among those shown. */
export type Notice = Toast;

/** At most this many notices show at a time; the oldest leaves first. */
export const MAX_NOTICES = 3;
/** How long a notice stays, in ms, without and with an Undo button. */
export const NOTICE_MS = 3500;
export const NOTICE_UNDO_MS = 6000;
/** A file action that has lasted this long, in ms, shows its progress. */
export const PROGRESS_AFTER_MS = 1000;

/** What a file action over many items says of its progress, and asks of the user. */
export type ProgressKey =
  "progress.moving" | "progress.trashing" | "progress.pasting" | "progress.undoing";

/** One file action's progress notice, shown once the action has lasted a second. */
export interface Progress {
  /** How many of the items are handled so far. */
  advance(handled: number): void;
  /** Whether the user asked the action to stop. */
  cancelled(): boolean;
  /** The action is over: its notice goes. */
  end(): void;
}

export interface Notices {
  showToast(text: string, undo?: boolean): void;
  /** Takes a notice away before its time, as its Undo button does. */
  dismiss(id: number): void;
  /** A failed action's one notice, made by `errorText`. */
  showError(error: unknown): void;
  /** The notices of a move's outcome: copies and moves counted apart. */
  toastMoves(moves: readonly MovedItem[]): void;
  /** Starts following a file action over `total` items: the count and a Cancel button after a second. */
  track(key: ProgressKey, total: number): Progress;
  /** The Cancel button of a progress notice: its action stops after the step under way. */
  cancel(id: number): void;
}

function asText(error: unknown): string {
  if (typeof error === "string") return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

/**
 * The text of a failure: the host's fixed words for a taken or unusable
 * name become their own notices; any other error is shown as it came.
 */
export function errorText(error: unknown): string {
  const text = asText(error);
  if (text.includes("exists")) return translate("toast.nameExists");
  if (text.includes("invalid-name")) return translate("toast.nameInvalid");
  return translate("toast.error", { msg: text });
}

/** The notices of a page, kept in its `toasts` and `progress` (oldest first). */
export function createNotices(state: { toasts: Notice[]; progress: ProgressNotice[] }): Notices {
  const stops = new Set<number>();
  let lastProgress = 0;

  function track(key: ProgressKey, total: number): Progress {
    const id = ++lastProgress;
    let handled = 0;
    let ended = false;
    const text = () => translate(key, { done: handled, n: total });
    const shown = () => state.progress.find((p) => p.id === id);
    const timer = setTimeout(() => {
      if (!ended) state.progress = [...state.progress, { id, text: text() }];
    }, PROGRESS_AFTER_MS);
    return {
      advance(count) {
        handled = count;
        const notice = shown();
        if (notice) notice.text = text();
      },
      cancelled: () => stops.has(id),
      end() {
        ended = true;
        clearTimeout(timer);
        stops.delete(id);
        state.progress = state.progress.filter((p) => p.id !== id);
      },
    };
  }

  function dismiss(id: number): void {
    state.toasts = state.toasts.filter((notice) => notice.id !== id);
  }

  function showToast(text: string, undo = false): void {
    let id = Date.now() + Math.random();
    while (state.toasts.some((notice) => notice.id === id)) id += Math.random();
    state.toasts = [...state.toasts.slice(-(MAX_NOTICES - 1)), { id, text, undo }];
    setTimeout(() => dismiss(id), undo ? NOTICE_UNDO_MS : NOTICE_MS);
  }

  return {
    showToast,
    dismiss,
    track,
    cancel: (id) => void stops.add(id),
    showError: (error) => showToast(errorText(error)),
    toastMoves(moves) {
      const copied = moves.filter((m) => m.copied).length;
      const moved = moves.length - copied;
      if (copied > 0) showToast(translate("toast.copied", { n: copied }), true);
      if (moved > 0) showToast(translate("toast.moved", { n: moved }), true);
    },
  };
}
