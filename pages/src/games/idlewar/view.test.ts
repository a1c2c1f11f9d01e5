import { describe, expect, it } from "vitest";
import { BAR_SLIDE, frameInterval, isFrameDue, slideBar, stepsOwed } from "./frameClock";
import { takeSnapshot } from "./snapshot";
import { gameWith } from "./testGame";
import { itemName } from "./translate";

describe("the frame clock", () => {
  it.each([
    [true, "compact", 1000 / 15],
    [true, "expanded", 1000 / 15],
    [false, "compact", 1000 / 30],
    [false, "expanded", 0],
  ] as const)("low power %s in %s mode waits %d ms between frames", (lowPower, mode, ms) => {
    expect(frameInterval(lowPower, mode)).toBeCloseTo(ms, 9);
  });

  it("skips a frame that comes more than 2 ms early", () => {
    expect(isFrameDue(1000 + 31.4, 1000, 1000 / 30)).toBe(true);
    expect(isFrameDue(1000 + 31.2, 1000, 1000 / 30)).toBe(false);
  });

  it.each([
    [0.049, 0, 0.049],
    [0.12, 2, 0.02],
    [10.01, 200, 0.01],
    [12, 200, 2],
  ])("%d s owed take %i steps and leave %d s", (owed, steps, rest) => {
    const got = stepsOwed(owed);
    expect(got.steps).toBe(steps);
    expect(got.rest).toBeCloseTo(rest, 9);
  });
});

describe("shown texts", () => {
  it.each([
    ["sv", 0, 2, 0, "Vanligt spjut"],
    ["en", 0, 2, 0, "Common Spear"],
    ["sv", 0, 1, 2, "Episk stridsyxa"],
    ["sv", 1, 2, 1, "Sällsynt barkharnesk"],
    ["sv", 0, 0, 2, "Episkt kortsvärd"],
    ["sv", 2, 0, 0, "Vanlig benamulett"],
    ["en", 2, 2, 2, "Epic Starstone"],
  ] as const)(
    "%s item of slot %i, base %i, rarity %i is %j",
    (locale, slot, base, rarity, name) => {
      expect(itemName(locale, slot, base, rarity)).toBe(name);
    },
  );

  it.each([
    ["en", ["5", "50", "1.00/s", "5%", "×1.5", "0%"]],
    ["sv", ["5", "50", "1,00/s", "5 %", "×1,5", "0 %"]],
  ] as const)("a new hero's upgrade values in %s", (locale, now) => {
    expect(takeSnapshot(gameWith(), locale).upgrades.map((u) => u.now)).toEqual(now);
  });

  it("marks what can be bought, what is at its most, and the journey's marks", () => {
    const snap = takeSnapshot(
      gameWith({ gold: 35, maxWave: 51, wave: 51, upgrades: [0, 0, 25, 0, 0, 0] }),
      "en",
    );
    expect(snap.upgrades.map((u) => [u.can, u.maxed])).toEqual([
      [true, false],
      [true, false],
      [false, true],
      [false, false],
      [true, false],
      [false, false],
    ]);
    expect([snap.canPrestige, snap.marksGain, snap.xpNeed]).toEqual([true, 10, 20]);
    expect(snap.skills.map((s) => s.ready)).toEqual([false, true, true]);
  });
});

describe("slideBar", () => {
  it("slides evenly to a new length in a quarter of a second and stays there", () => {
    let bar = { value: 1, target: 1, left: 0 };
    const seen: number[] = [];
    for (let frame = 0; frame < 10; frame++) {
      bar = slideBar(bar, 0.5, BAR_SLIDE / 5);
      seen.push(bar.value);
    }
    seen.forEach((value, i) => expect(value).toBeCloseTo(i < 5 ? 1 - 0.1 * (i + 1) : 0.5));
  });

  it("starts a new slide from where the bar is when the target changes midway", () => {
    let bar = slideBar({ value: 0, target: 0, left: 0 }, 1, BAR_SLIDE / 2);
    expect(bar.value).toBeCloseTo(0.5);
    bar = slideBar(bar, 0, BAR_SLIDE / 2);
    expect(bar).toEqual({
      value: expect.closeTo(0.25),
      target: 0,
      left: expect.closeTo(BAR_SLIDE / 2),
    });
    expect(slideBar(bar, 0, BAR_SLIDE)).toEqual({ value: 0, target: 0, left: 0 });
  });
});
