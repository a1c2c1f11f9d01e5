// The day clock must give exactly the day factor of every tick, also across the hours in
// which a time zone changes its offset.
import { afterEach, describe, expect, it } from "vitest";
import { DayClock } from "./dayClock";
import { dayFactor } from "./derived";

const TICK_MS = 10_000;
const DAY_MS = 86_400_000;
const zoneBefore = process.env.TZ;

afterEach(() => {
  if (zoneBefore === undefined) delete process.env.TZ;
  else process.env.TZ = zoneBefore;
});

describe("the day clock", () => {
  it.each([
    ["Europe/Stockholm", "2026-03-28T12:00:00Z", 1],
    // Easter Island sets its clock back from 22:00 to 21:00, into the dusk.
    ["Pacific/Easter", "2026-04-04T12:00:00Z", -1],
    // A zone half an hour off the hour, and one that moves its clock by half an hour.
    ["America/St_Johns", "2026-03-07T18:00:00Z", 1],
    ["Australia/Lord_Howe", "2026-04-04T00:00:00Z", -0.5],
    ["Asia/Kathmandu", "2026-06-10T00:00:00Z", 0],
  ] as const)("matches the local clock in %s from %s", (zone, from, shift) => {
    process.env.TZ = zone;
    // Off the whole hour, so that no look-up falls on the moment the offset changes.
    const start = Date.parse(from) + 1_021_000.4;
    const offsetAt = (t: number) => -new Date(t).getTimezoneOffset() / 60;
    // The zone is in force, and its offset moves as expected during these two days.
    expect(offsetAt(start + 2 * DAY_MS) - offsetAt(start)).toBe(shift);
    const clock = new DayClock();
    const wrong: number[] = [];
    for (let t = start; t < start + 2 * DAY_MS; t += TICK_MS) {
      if (clock.at(t) !== dayFactor(t)) wrong.push(t);
    }
    expect(wrong).toEqual([]);
  });
});
