/**
 * The waits between asks of a host command that failed, in milliseconds; the
 * last is repeated. A host short of resources (its descriptors used up, say)
 * answers again within seconds of recovering, without being asked in a burst.
 */
export const ASK_AGAIN_MS: readonly number[] = [250, 500, 1000, 2000];

/**
 * Asks the host until it answers: an ask that fails is made again after a
 * wait, so that a failure is never taken for an answer. Gives the function
 * that stops asking; nothing is handed on after it is called.
 */
export function askUntilAnswered<T>(
  ask: () => Promise<T>,
  answered: (value: T) => void,
): () => void {
  let stopped = false;
  let failures = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const attempt = (): void => {
    timer = undefined;
    ask().then(
      (value) => {
        if (!stopped) answered(value);
      },
      () => {
        if (stopped) return;
        const wait = ASK_AGAIN_MS[Math.min(failures, ASK_AGAIN_MS.length - 1)];
        failures += 1;
        timer = setTimeout(attempt, wait);
      },
    );
  };
  attempt();
  return () => {
    stopped = true;
    if (timer !== undefined) clearTimeout(timer);
  };
}
