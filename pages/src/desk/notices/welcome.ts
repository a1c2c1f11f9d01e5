import type { Desk } from "../state/deskOps";

/** The first run's card: on the ready primary window until it is answered, never over an expanded game. */
export function welcomeShown({ state, view }: Desk): boolean {
  return (
    view.ready.value &&
    view.monitor.value.primary &&
    !state.settings.value.welcomed &&
    state.expandedWidget === null
  );
}

/**
 * The card is answered for good, on every window and after restarts; the
 * main button tidies the desktop as well.
 */
export function answerWelcome({ state, ops }: Desk, sort: boolean): void {
  state.settings.update((settings) => (settings.welcomed = true));
  if (sort) ops.autoSort();
}
