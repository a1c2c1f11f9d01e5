// How often the view draws: 15 fps in low-power mode, 30 in a fence, the display's rate enlarged.

export function frameInterval(lowPower: boolean, mode: "compact" | "expanded"): number {
  if (lowPower) return 1000 / 15;
  return mode === "compact" ? 1000 / 30 : 0;
}

/** A frame sooner than the interval (less 4 ms of slack) after the last drawn one is skipped whole. */
export function isFrameDue(lastFrame: number, stamp: number, interval: number): boolean {
  return lastFrame < 0 || stamp - lastFrame >= interval - 4;
}
