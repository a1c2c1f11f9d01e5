import { describe, expect, it } from "vitest";
import { GLYPHS } from "./font";
import { PALETTE } from "./palette";
import { BOSSES, HERO_FRAMES, MONSTERS, SWORD_REST, SWORD_SWUNG } from "./spriteMaps";
import { numberText } from "../numberText";

const size = (map: readonly string[]) => [map[0]!.length, map.length];

describe("pixel maps", () => {
  it.each([
    ["hero frame 1", HERO_FRAMES[0]!, [12, 14]],
    ["hero frame 2", HERO_FRAMES[1]!, [12, 14]],
    ["sword at rest", SWORD_REST, [6, 7]],
    ["sword swung", SWORD_SWUNG, [10, 3]],
    ["zone 0 kind 0", MONSTERS[0]![0]!.map, [12, 11]],
    ["zone 0 kind 1", MONSTERS[0]![1]!.map, [14, 8]],
    ["zone 0 kind 2", MONSTERS[0]![2]!.map, [12, 8]],
    ["zone 1 kind 0", MONSTERS[1]![0]!.map, [14, 8]],
    ["zone 1 kind 1", MONSTERS[1]![1]!.map, [12, 11]],
    ["zone 1 kind 2", MONSTERS[1]![2]!.map, [10, 10]],
    ["zone 2 kind 0", MONSTERS[2]![0]!.map, [11, 10]],
    ["zone 2 kind 1", MONSTERS[2]![1]!.map, [14, 10]],
    ["zone 2 kind 2", MONSTERS[2]![2]!.map, [14, 9]],
    ["zone 3 kind 0", MONSTERS[3]![0]!.map, [12, 9]],
    ["zone 3 kind 1", MONSTERS[3]![1]!.map, [14, 8]],
    ["zone 3 kind 2", MONSTERS[3]![2]!.map, [11, 13]],
    ["zone 4 kind 0", MONSTERS[4]![0]!.map, [12, 10]],
    ["zone 4 kind 1", MONSTERS[4]![1]!.map, [10, 11]],
    ["zone 4 kind 2", MONSTERS[4]![2]!.map, [16, 7]],
    ["boss 0", BOSSES[0]!.map, [18, 18]],
    ["boss 1", BOSSES[1]!.map, [20, 15]],
    ["boss 2", BOSSES[2]!.map, [18, 18]],
    ["boss 3", BOSSES[3]!.map, [20, 16]],
    ["boss 4", BOSSES[4]!.map, [18, 17]],
  ])("%s is rectangular, of its size, in palette letters", (_name, map, wh) => {
    expect(size(map)).toEqual(wh);
    for (const row of map) {
      expect(row.length).toBe(wh[0]);
      for (const ch of row) expect(ch === "." || ch in PALETTE, `${ch} in ${row}`).toBe(true);
    }
  });

  it("only the named monsters hover", () => {
    const hovering = MONSTERS.flatMap((kinds, z) =>
      kinds.flatMap((m, k) => (m.hovers ? [`${z}:${k}`] : [])),
    );
    expect(hovering).toEqual(["1:2", "3:1", "4:1"]);
    expect(BOSSES.map((b) => b.hovers)).toEqual([false, false, false, false, true]);
  });

  it("the font has a glyph for every character of every number text", () => {
    const values = [
      0, 9, 1234, 15_300, 1.5e6, 2.2e9, 3.3e12, 4.4e15, 5.5e18, 6.6e21, 7.7e24, 8.8e27, 2.5e31,
      1e300,
    ];
    for (const locale of ["sv", "en"] as const) {
      for (const v of values) {
        for (const ch of `+-${numberText(v, locale)}!`)
          expect(GLYPHS[ch], `${ch} of ${v}`).toBeDefined();
      }
    }
    for (const glyph of Object.values(GLYPHS)) expect(size(glyph)).toEqual([3, 5]);
  });
});
