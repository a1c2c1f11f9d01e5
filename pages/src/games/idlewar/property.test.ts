import { describe, expect, it } from "vitest";
import { catchUp } from "./catchUp";
import { IdleWarGame } from "./game";
import { mulberry32 } from "./rng";
import { loadIdleWarSave, newIdleWarSave } from "./save";
import { itemOf } from "./testGame";

// Every number anywhere in the value, with its path.
function badNumbers(value: unknown, path = "s"): string[] {
  if (typeof value === "number") return Number.isFinite(value) ? [] : [`${path}=${value}`];
  if (Array.isArray(value)) return value.flatMap((v, i) => badNumbers(v, `${path}[${i}]`));
  if (value && typeof value === "object") {
    return Object.entries(value).flatMap(([k, v]) => badNumbers(v, `${path}.${k}`));
  }
  return [];
}

describe("random saves and operations", () => {
  it("never throw and never leave a number that is not finite", () => {
    let state = 2024;
    const r = () => {
      const d = mulberry32(state);
      state = d.state;
      return d.value;
    };
    const pick = <T>(xs: readonly T[]): T => xs[Math.floor(r() * xs.length)]!;
    const extremes = [
      0, 1, -1, 0.5, 1e300, -1e300, 1e15, 10_000_000, 1_000_000, 1000, 100, 10, 0.9, 3, -100,
    ];
    const keys = Object.keys(newIdleWarSave(0, 0));

    for (let round = 0; round < 150; round++) {
      const stored: Record<string, unknown> = {
        ...newIdleWarSave(Math.floor(r() * 2 ** 32), 1e12),
      };
      stored.bag = Array.from({ length: Math.floor(r() * 21) }, (_, i) =>
        itemOf({
          id: i + 10,
          slot: i % 3,
          rarity: i % 3,
          wave: pick([1, 50, 10_000_000]),
          dmg: pick(extremes.filter((x) => x >= 0)),
        }),
      );
      // Push a few fields to random (often extreme, sometimes invalid) values.
      for (let n = Math.floor(r() * 6); n > 0; n--) {
        const key = pick(keys);
        const old = stored[key];
        if (typeof old === "number") stored[key] = pick(extremes);
        else if (Array.isArray(old) && typeof old[0] === "number")
          stored[key] = old.map(() => pick(extremes));
      }
      const { save } = loadIdleWarSave(JSON.parse(JSON.stringify(stored)), round, 1e12);
      const g = new IdleWarGame(save);
      g.autoDelay = pick([0, 4]);
      for (let op = 0; op < 60; op++) {
        const i = Math.floor(r() * 6);
        switch (Math.floor(r() * 14)) {
          case 0:
            g.buy(i);
            break;
          case 1:
            g.buyMax(i);
            break;
          case 2:
            g.cast(i % 3);
            break;
          case 3:
            g.equip(pick(g.s.bag.map((it) => it.id).concat([-1])));
            break;
          case 4:
            g.sell(pick(g.s.bag.map((it) => it.id).concat([-1])));
            break;
          case 5:
            g.sellAll();
            break;
          case 6:
            g.setAuto(i % 4);
            break;
          case 7:
            g.challengeBoss();
            break;
          case 8:
            g.prestige();
            break;
          case 9:
            g.buyPerk(i % 5);
            break;
          case 10:
            g.rename(pick(["", " x ", "\u0001ab", "🐉".repeat(30)]));
            break;
          case 11:
            catchUp(g, pick([1, 60, 600]));
            break;
          default:
            for (let k = 0; k < 40; k++) g.tick(0.05);
        }
        expect(g.nextEventIn()).toBeGreaterThanOrEqual(0);
      }
      const bad = badNumbers({ s: g.s, stats: g.stats(), dps: g.expectedDps() });
      expect(bad).toEqual([]);
      // What the game holds always loads back as itself.
      const again = loadIdleWarSave(JSON.parse(JSON.stringify(g.s)), 0, 0);
      expect(again.fresh).toBe(false);
    }
  }, 120_000);
});
