import { shallowRef, type ShallowRef } from "vue";
import { translate, type MovedItem } from "../shared";

/** One short notice at the bottom of the window. */
export interface Notice {
  /** Unique among the notices shown. */
  id: number;
  text: string;
  /** Carries an Undo button. */
  undo: boolean;
}

/** At most this many notices show at a time; the oldest leaves first. */
export const MAX_NOTICES = 3;
/** How long a notice stays, in ms, without and with an Undo button. */
export const NOTICE_MS = 3500;
export const NOTICE_UNDO_MS = 6000;

export interface Notices {
  /** The notices shown, oldest first. */
  readonly list: ShallowRef<readonly Notice[]>;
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

export function createNotices(): Notices {
  const list = shallowRef<readonly Notice[]>([]);

  function dismiss(id: number): void {
    list.value = list.value.filter((notice) => notice.id !== id);
  }

  function showToast(text: string, undo = false): void {
    let id = Date.now() + Math.random();
    while (list.value.some((notice) => notice.id === id)) id += Math.random();
    list.value = [...list.value.slice(-(MAX_NOTICES - 1)), { id, text, undo }];
    setTimeout(() => dismiss(id), undo ? NOTICE_UNDO_MS : NOTICE_MS);
  }

  return {
    list,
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
