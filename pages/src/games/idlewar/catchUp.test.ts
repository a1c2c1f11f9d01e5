import { describe, expect, it } from "vitest";
import { awayText, worthReporting } from "./awayReport";
import { catchUp } from "./catchUp";
import { IdleWarGame } from "./game";
import { newIdleWarSave } from "./save";
import { gameWith } from "./testGame";

describe("catch-up", () => {
  it.each([
    // absence, simulated span, report shown, English time line, capped line
    [20, 20, false, "20s passed", false],
    [600, 600, true, "10m passed", false],
    [14 * 3600, 43_200, true, "12h 0m passed", true],
    [13 * 3600, 43_200, true, "12h 0m passed", true],
  ])("%i s away simulate %i s", (away, span, shown, timeLine, capped) => {
    const g = gameWith({}, 17);
    const listener = { kill: () => {} };
    g.ev = listener;
    g.autoDelay = 4;
    const report = catchUp(g, away);
    expect(report.seconds).toBe(span);
    expect(g.s.time).toBeCloseTo(span, 3);
    expect(g.s.life.playTime).toBeCloseTo(span, 3);
    expect([g.ev, g.autoDelay]).toEqual([listener, 4]);
    expect(report.kills).toBeGreaterThan(0);
    expect(report.kills).toBe(g.s.life.kills);
    expect(report.gold).toBeGreaterThanOrEqual(g.s.life.goldEarned);
    expect(report.levels).toBe(g.s.level - 1);
    expect(worthReporting(away, report)).toBe(shown);
    const text = awayText(report, "expanded", "en");
    expect(text.title).toBe("While you were away");
    expect(text.time).toBe(timeLine);
    expect(text.lines.includes("Time away counts for at most 12 hours.")).toBe(capped);
    expect(text.lines[0]).toMatch(/^\+\S+ gold$/);
  });

  it("a long absence climbs, finds gear and never needs the round limit", () => {
    const g = gameWith({}, 3);
    let rounds = 0;
    const tick = g.tick.bind(g);
    g.tick = (dt) => {
      rounds++;
      tick(dt);
    };
    const report = catchUp(g, 43_200);
    expect(report.waveTo).toBeGreaterThan(10);
    expect(report.maxWaveTo).toBe(g.s.maxWave);
    expect(report.items.reduce((a, b) => a + b)).toBe(g.s.life.itemsFound);
    expect(rounds).toBeLessThan(1_000_000);
  });

  it.each([0, -5, NaN])("an absence of %d seconds changes nothing", (away) => {
    const g = gameWith();
    const before = JSON.stringify(g.s);
    expect(catchUp(g, away).seconds).toBe(0);
    expect(JSON.stringify(g.s)).toBe(before);
  });

  // Both play from the same start, a hero training on wave 11 for the boss of
  // wave 20, with skills firing as soon as they are ready. Steps round every
  // event to the next step, so the runs draw their random numbers in
  // different places; summed over several games they achieve the same, the
  // closer the finer the steps.
  it.each([
    [0.05, 0.15],
    [0.01, 0.05],
  ])(
    "equals step-by-step play in steps of %d s within %d",
    (step, tolerance) => {
      const totals = {
        jumped: { kills: 0, gold: 0, levels: 0 },
        stepped: { kills: 0, gold: 0, levels: 0 },
      };
      for (let seed = 1; seed <= 8; seed++) {
        const start = { ...newIdleWarSave(seed, 0), wave: 11, maxWave: 20, farm: 20 };
        start.upgrades = [8, 8, 0, 0, 0, 0];
        const jumped = new IdleWarGame(structuredClone(start));
        const report = catchUp(jumped, 600);
        const stepped = new IdleWarGame(structuredClone(start));
        stepped.autoDelay = 0;
        for (let i = 0; i < Math.round(600 / step); i++) stepped.tick(step);
        expect(jumped.s.time).toBeCloseTo(stepped.s.time, 6);
        for (const [key, g, kills] of [
          ["jumped", jumped, report.kills],
          ["stepped", stepped, stepped.s.life.kills],
        ] as const) {
          totals[key].kills += kills;
          totals[key].gold += g.s.life.goldEarned;
          totals[key].levels += g.s.level;
        }
      }
      for (const key of ["kills", "gold", "levels"] as const) {
        const [a, b] = [totals.jumped[key], totals.stepped[key]];
        expect(Math.abs(a - b) / Math.max(a, b), key).toBeLessThan(tolerance);
      }
    },
    60_000,
  );
});

describe("the absence report's lines", () => {
  const report = {
    seconds: 5400,
    gold: 15_300,
    waveFrom: 12,
    waveTo: 19,
    maxWaveFrom: 15,
    maxWaveTo: 19,
    levels: 1,
    kills: 140,
    bosses: 1,
    items: [3, 1, 1] as [number, number, number],
  };

  it.each([
    [
      "expanded",
      "en",
      "1h 30m passed",
      [
        "+15.3K gold",
        "Wave 12 → 19",
        "New highest wave: 19",
        "+1 level",
        "140 monsters defeated",
        "1 boss defeated",
        "5 items found · 1 of them epic",
      ],
    ],
    [
      "compact",
      "sv",
      "1 h 30 min har gått",
      [
        "+15,3 tn guld",
        "Våg 12 → 19",
        "Ny högsta våg: 19",
        "+1 nivå",
        "5 föremål hittade · varav 1 episkt",
      ],
    ],
  ] as const)("in the %s view in %s", (mode, locale, time, lines) => {
    const text = awayText(report, mode, locale);
    expect(text.time).toBe(time);
    expect(text.lines).toEqual(lines);
  });

  it("leaves out what did not change and counts many as many", () => {
    const text = awayText(
      { ...report, waveTo: 12, maxWaveTo: 15, levels: 3, bosses: 2, items: [0, 0, 1] },
      "expanded",
      "en",
    );
    expect(text.lines).toEqual([
      "+15.3K gold",
      "+3 levels",
      "140 monsters defeated",
      "2 bosses defeated",
      "1 item found",
    ]);
    const many = awayText({ ...report, items: [0, 2, 3] }, "compact", "en");
    expect(many.lines.at(-1)).toBe("5 items found · 3 of them epic");
  });
});
