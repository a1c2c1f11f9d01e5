// The view's pure helpers: texts, durations, fish status, absence lines and the frame clock.
import { describe, expect, it } from "vitest";
import { frameInterval, isFrameDue } from "./frameClock";
import { newFish } from "./save";
import { absenceLines, fishStatus, timeOfDayKey, wasteKey } from "./shown";
import type { AbsenceReport } from "./ecology";
import { descriptionOf, durationText, nameOf, text } from "./texts";

const MIN = 60_000;
const HOUR = 60 * MIN;
const DAY = 24 * HOUR;

describe("texts", () => {
  it.each([
    ["sv", 3 * HOUR, "3 h"],
    ["en", 2 * DAY + 5 * HOUR, "2 days 5 h"],
    ["sv", 2 * DAY + 5 * HOUR, "2 dygn 5 h"],
    ["en", 8 * DAY, "over a week"],
    ["en", 7 * DAY, "over a week"],
    ["en", 20_000, "1 min"],
    ["en", 0, "1 min"],
    ["en", HOUR + 29 * MIN + 40_000, "1 h 30 min"],
    ["en", DAY, "1 days"],
    ["en", 45 * MIN, "45 min"],
  ])("%s duration of %i ms is %s", (locale, ms, expected) => {
    expect(durationText(locale, ms)).toBe(expected);
  });

  it.each([
    ["en", "awayTitle", { t: "3 h" }, "While you were away (3 h)"],
    ["sv", "awayTitle", { t: "3 h" }, "Medan du var borta (3 h)"],
    ["de", "tabShop", {}, "Butik"],
    ["en", "noSuchKey", {}, "noSuchKey"],
    ["en", "fishCount", { n: 12, cap: 12 }, "12 of 12 fish"],
    ["en", "needPearls", {}, "You need {n} more pearls."],
  ])("%s text %s", (locale, key, params, expected) => {
    expect(text(locale, key, params)).toBe(expected);
  });

  it.each([
    ["en", "korallprins", "Coral Prince"],
    ["sv", "stjarnglim", "Stjärnglim"],
    ["en", "tank3", "Giant tank"],
    ["sv", "sunset", "Solnedgång"],
  ])("%s name of %s is %s", (locale, id, name) => {
    expect(nameOf(locale, id)).toBe(name);
  });

  it("describes species", () => {
    expect(descriptionOf("en", "pilhaj")).toBe("Small but fast, swims long laps.");
  });
});

describe("shown values", () => {
  const fish = (hunger: number, mood: number) => ({
    ...newFish(1, "knubbis", 0, 0, 0, 1),
    hunger,
    mood,
  });
  it.each([
    ["exhausted by hunger", fish(0.05, 0.9), 1, "statusSleepy"],
    ["exhausted by mood", fish(0.9, 0.2), 1, "statusSleepy"],
    ["night", fish(0.9, 0.9), 0.2, "statusNight"],
    ["hungry", fish(0.2, 0.9), 1, "statusHungry"],
    ["happy", fish(0.9, 0.8), 1, "statusHappy"],
    ["content", fish(0.9, 0.6), 1, "statusOk"],
  ])("status: %s", (_name, f, day, status) => {
    expect(fishStatus(f, day)).toBe(status);
  });

  it.each([
    [1, 12, "timeDay"],
    [0, 2, "timeNight"],
    [0.5, 7, "timeDawn"],
    [0.5, 21, "timeDusk"],
  ])("day %f at %i o'clock is %s", (day, hour, key) => {
    expect(timeOfDayKey(day, new Date(2026, 1, 1, hour).getTime())).toBe(key);
  });

  it.each([
    [0, "wasteNone"],
    [0.29, "wasteNone"],
    [0.3, "wasteSome"],
    [1.49, "wasteSome"],
    [1.5, "wasteMany"],
  ])("waste %f is %s", (waste, key) => {
    expect(wasteKey(waste)).toBe(key);
  });

  const report = (change: Partial<AbsenceReport>): AbsenceReport => ({
    ms: HOUR,
    pearls: 0,
    births: 0,
    waterBefore: 1,
    waterAfter: 0.9,
    algaeAfter: 0.1,
    hungry: 0,
    sleepy: 0,
    ...change,
  });
  it.each<[string, Partial<AbsenceReport>, string[]]>([
    ["a calm absence", {}, ["awayCalm"]],
    ["pearls rounded down", { pearls: 12.9 }, ["awayPearls:12"]],
    ["less than a pearl is calm", { pearls: 0.9 }, ["awayCalm"]],
    ["one birth", { births: 1 }, ["awayOneBirth"]],
    ["several births", { births: 3 }, ["awayBirths:3"]],
    ["sleepy wins over hungry", { sleepy: 1, hungry: 2 }, ["awaySleepy"]],
    ["hungry", { hungry: 2 }, ["awayHungry"]],
    ["murky water and algae", { waterAfter: 0.4, algaeAfter: 0.5 }, ["awayWater", "awayAlgae"]],
  ])("absence card: %s", (_name, change, expected) => {
    const lines = absenceLines(report(change)).map(([key, params]) =>
      params.n === undefined ? key : `${key}:${params.n}`,
    );
    expect(lines).toEqual(expected);
  });
});

describe("the frame clock", () => {
  it.each([
    [false, "compact", 1000 / 30],
    [false, "expanded", 0],
    [true, "compact", 1000 / 15],
    [true, "expanded", 1000 / 15],
  ] as const)("low power %s in %s mode draws every %f ms", (lowPower, mode, interval) => {
    expect(frameInterval(lowPower, mode)).toBeCloseTo(interval, 9);
  });

  it.each([
    ["the first frame", -1, 5, 1000 / 30, true],
    ["a 60 Hz frame in a fence is skipped", 100, 116.7, 1000 / 30, false],
    ["the next 60 Hz frame in a fence is drawn", 100, 133.4, 1000 / 30, true],
    ["a frame 4 ms early still counts", 100, 129.4, 1000 / 30, true],
    ["low power skips three of four 60 Hz frames", 100, 150, 1000 / 15, false],
    ["enlarged every frame is drawn", 100, 100.5, 0, true],
  ])("%s", (_name, last, stamp, interval, due) => {
    expect(isFrameDue(last, stamp, interval)).toBe(due);
  });
});
