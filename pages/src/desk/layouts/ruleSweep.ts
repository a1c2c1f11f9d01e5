import { sortByRules, ungroupedItems, type SortAccess } from "./sortAccess";

/** How often the aged sweep runs: every six hours. */
export const SWEEP_MS = 21_600_000;

/**
 * Moves old loose items into the fences whose rule has an age limit, whether
 * or not they have a stored position. Primary window only; the files stay
 * where they are, they are only shown in the fence.
 */
export function sweepAged(a: SortAccess): number {
  if (!a.ready() || !a.primary() || a.desktopItems().length === 0) return 0;
  const aged = a.layout.value.fences.some((fence) => (fence.rule?.olderThanDays ?? 0) > 0);
  if (!aged) return 0;
  return sortByRules(a, ungroupedItems(a), true, "rule.agedSorted");
}

/**
 * The sweep's timing for one page: every six hours, and once as soon as
 * `poll` finds the page ready (on any window; the sweep itself acts only on the primary) with a non-empty listing. Call `poll` whenever
 * those may have changed; `stop` ends the timer with the page.
 */
export function scheduleSweeps(
  a: SortAccess,
  page: { agedSweepStarted: boolean },
): { poll(): void; stop(): void } {
  const timer = setInterval(() => sweepAged(a), SWEEP_MS);
  return {
    poll() {
      if (page.agedSweepStarted || !a.ready() || a.desktopItems().length === 0) return;
      page.agedSweepStarted = true;
      sweepAged(a);
    },
    stop: () => clearInterval(timer),
  };
}
