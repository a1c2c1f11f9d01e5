import { translate, type MovedItem } from "../../shared";
import type { Toast } from "../state/deskState";

/** One short notice at the bottom of the window; its id is unique among those shown. */
export type Notice = Toast;

/** At most this many notices show at a time; the oldest leaves first. */
export const MAX_NOTICES = 3;
/** How long a notice stays, in ms, without and with an Undo button. */
export const NOTICE_MS = 3500;
export const NOTICE_UNDO_MS = 6000;

export interface Notices {
  showToast(text: string, undo?: boolean): void;
  /** Takes a notice away before its time, as its Undo button does. */
  dismiss(id: number): void;
  /** A failed action's one notice, made by `errorText`. */
  showError(error: unknown): void;
  /** The notices of a move's outcome: copies and moves counted apart. */
  toastMoves(moves: readonly MovedItem[]): void;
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

/** The notices of a page, kept in its `toasts` (oldest first). */
export function createNotices(state: { toasts: Notice[] }): Notices {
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
    showError: (error) => showToast(errorText(error)),
    toastMoves(moves) {
      const copied = moves.filter((m) => m.copied).length;
      const moved = moves.length - copied;
      if (copied > 0) showToast(translate("toast.copied", { n: copied }), true);
      if (moved > 0) showToast(translate("toast.moved", { n: moved }), true);
    },
  };
}
