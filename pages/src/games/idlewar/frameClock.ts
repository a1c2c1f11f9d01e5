// When a frame runs and how many steps it takes.
import { STEP } from "./content";

export const MAX_STEPS_PER_FRAME = 200;
export const CATCH_UP_GAP = 5;

/** Shortest time between frames in ms: 15 fps in low power, 30 compact, else none. */
export function frameInterval(lowPower: boolean, mode: "compact" | "expanded"): number {
  if (lowPower) return 1000 / 15;
  return mode === "compact" ? 1000 / 30 : 0;
}

/** Whether a frame at `now` is due, a frame having run at `last`. */
export function isFrameDue(now: number, last: number, interval: number): boolean {
  return now - last >= interval - 2;
}

/** Steps owed for the seconds in the accumulator, at most a frame's worth, and what is left. */
export function stepsOwed(accumulator: number): { steps: number; rest: number } {
  let steps = 0;
  let rest = accumulator;
  while (rest >= STEP && steps < MAX_STEPS_PER_FRAME) {
    rest -= STEP;
    steps++;
  }
  return { steps, rest };
}

/** How long a bar takes to slide to a new length, in seconds. */
export const BAR_SLIDE = 0.25;

/** A bar's length sliding toward `target`, with `left` seconds of its slide to go. */
export interface BarSlide {
  value: number;
  target: number;
  left: number;
}

/**
 * The bar after `dt` seconds: a new target starts a slide of BAR_SLIDE from
 * where the bar is, which moves evenly and ends on the target.
 */
export function slideBar(bar: BarSlide, target: number, dt: number): BarSlide {
  const left = target === bar.target ? bar.left : BAR_SLIDE;
  if (left <= dt) return { value: target, target, left: 0 };
  return { value: bar.value + ((target - bar.value) * dt) / left, target, left: left - dt };
}
