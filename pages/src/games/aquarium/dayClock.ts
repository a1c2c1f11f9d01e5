// The day factor of many nearby moments with few clock look-ups: a catch-up asks for it
// every 10 s of a week, and turning a time into its local hour is slow in every engine.
import { dayAtLocalTime } from "./derived";

const MINUTE_MS = 60_000;
const HOUR_MS = 3_600_000;

/** How far the local clock is ahead of UTC at the (whole) millisecond ms. */
function localOffset(ms: number): number {
  const d = new Date(ms);
  const local = Date.UTC(
    d.getFullYear(),
    d.getMonth(),
    d.getDate(),
    d.getHours(),
    d.getMinutes(),
    d.getSeconds(),
    d.getMilliseconds(),
  );
  return local - ms;
}

function modulo(value: number, by: number): number {
  return ((value % by) + by) % by;
}

/**
 * Gives exactly what `dayFactor` gives. The local offset is looked up once an hour and
 * trusted for that hour when it is the same at both ends; an hour in which it changes
 * (daylight saving) asks the clock every time. Offsets never change twice within an hour.
 */
export class DayClock {
  private from = NaN;
  private to = NaN;
  private offset = 0;
  private minute = NaN;
  private day = 0;

  at(time: number): number {
    // A date keeps whole milliseconds, as `new Date` does.
    const ms = Math.trunc(time);
    if (!(ms >= this.from && ms < this.to)) this.rebase(ms);
    const minute = Math.floor((ms + this.offset) / MINUTE_MS);
    if (minute !== this.minute) {
      this.minute = minute;
      this.day = dayAtLocalTime(modulo(Math.floor(minute / 60), 24), modulo(minute, 60));
    }
    return this.day;
  }

  private rebase(ms: number): void {
    this.offset = localOffset(ms);
    this.from = ms;
    this.to = localOffset(ms + HOUR_MS) === this.offset ? ms + HOUR_MS : ms + 1;
    this.minute = NaN;
  }
}
