import type { TranslationKey } from "./dictionaries/sv";

/**
 * Why an update check or installation failed, as the host says it: its error
 * text begins with one of these words and a colon. Anything else (a refused
 * call, a broken connection to the host) is "failed".
 */
export const UPDATE_REASONS = [
  "unreachable",
  "bad-answer",
  "too-large",
  "interrupted",
  "too-slow",
  "unverified",
  "wrong-release",
  "unwritable",
  "busy",
  "failed",
] as const;

export type UpdateReason = (typeof UPDATE_REASONS)[number];

/** The word of a stop the user asked for: not a failure. */
export const CANCELLED = "cancelled";

function isReason(word: string): word is UpdateReason {
  return (UPDATE_REASONS as readonly string[]).includes(word);
}

/** The reason an update call failed with, or "cancelled" when the user stopped it. */
export function updateReason(error: unknown): UpdateReason | typeof CANCELLED {
  const text = typeof error === "string" ? error : error instanceof Error ? error.message : "";
  const word = /^([a-z-]+): /.exec(text)?.[1] ?? "";
  if (word === CANCELLED) return CANCELLED;
  return isReason(word) ? word : "failed";
}

/** A reason as the host's broadcast names it; an unknown word is "failed". */
export function reasonOf(word: unknown): UpdateReason {
  return typeof word === "string" && isReason(word) ? word : "failed";
}

/** The text that tells the user why; the server's own text only when it did not answer. */
export const REASON_KEYS: Readonly<Record<UpdateReason, TranslationKey>> = {
  unreachable: "update.error",
  "bad-answer": "update.error.badAnswer",
  "too-large": "update.error.tooLarge",
  interrupted: "update.error.interrupted",
  "too-slow": "update.error.tooSlow",
  unverified: "update.error.unverified",
  "wrong-release": "update.error.wrongRelease",
  unwritable: "update.error.unwritable",
  busy: "update.error.busy",
  failed: "update.error.failed",
};
