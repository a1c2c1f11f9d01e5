import { describe, expect, it } from "vitest";
import { TILE_CELL, type LoosePosition } from "../../shared";
import { entry, groupFence } from "../../shared/testFixtures";
import { desktopByPath, groupedPaths } from "../fences/fenceItems";
import { looseLayout, looseTiles, type LooseInputs } from "./looseTiles";

const cell = TILE_CELL.medium;
const a = entry({ name: "a.txt" });
const b = entry({ name: "b.txt" });
const c = entry({ name: "c.txt" });

function inputs(overrides: Partial<LooseInputs>): LooseInputs {
  return {
    items: [a, b, c],
    grouped: new Set(),
    loose: {},
    here: { index: 0, count: 2, primary: true },
    fences: [],
    viewport: { w: 1280, h: 720 },
    cell,
    ...overrides,
  };
}

const at = (tiles: ReturnType<typeof looseTiles>) => tiles.map((t) => [t.item.name, t.x, t.y]);

describe("looseTiles", () => {
  it("lays out unplaced items column by column from (12, 12) on the primary window", () => {
    // 720 high: (720 - 24) / 92 = 7 rows per column.
    const items = Array.from({ length: 9 }, (_, i) => entry({ name: `f${i}.txt` }));
    const tiles = looseTiles(inputs({ items, viewport: { w: 1280, h: 720 } }));
    expect(tiles[0]).toMatchObject({ x: 12, y: 12 });
    expect(tiles[6]).toMatchObject({ x: 12, y: 12 + 6 * cell.h });
    expect(tiles[7]).toMatchObject({ x: 12 + cell.w, y: 12 });
  });

  it("shows unplaced items on the primary window only", () => {
    expect(looseTiles(inputs({ here: { index: 1, count: 2, primary: false } }))).toEqual([]);
  });

  it.each([
    { what: "an open fence covers three cells", rolled: false, skipped: 3 },
    { what: "a rolled fence covers one cell", rolled: true, skipped: 1 },
  ])("skips cells under fences: $what", ({ rolled, skipped }) => {
    const fence = groupFence("f", { x: 0, y: 0, w: 100, h: 240, rolled });
    const tiles = looseTiles(inputs({ items: [a], fences: [fence] }));
    expect(tiles[0]).toMatchObject({ x: 12, y: 12 + skipped * cell.h });
  });

  it("places stored tiles first, then fills around them", () => {
    const loose: Record<string, LoosePosition> = { [b.path]: { m: 0, x: 12, y: 12 } };
    expect(at(looseTiles(inputs({ loose })))).toEqual([
      ["b.txt", 12, 12],
      ["a.txt", 12, 12 + cell.h],
      ["c.txt", 12, 12 + 2 * cell.h],
    ]);
  });

  it.each([
    ["a text", "12"],
    ["null", null],
    ["a list", [12, 12]],
    ["a place in texts", { m: 0, x: "12", y: "12" }],
    ["a place without a display", { x: 12, y: 12 }],
    ["a place beyond any number", { m: 0, x: 1e400, y: 12 }],
  ])("lays out a tile whose stored place is %s as if it had none", (_what, stored) => {
    const loose = { [a.path]: stored } as unknown as Record<string, LoosePosition>;
    expect(at(looseTiles(inputs({ loose })))).toEqual([
      ["a.txt", 12, 12],
      ["b.txt", 12, 12 + cell.h],
      ["c.txt", 12, 12 + 2 * cell.h],
    ]);
  });

  it.each([
    { what: "own monitor", m: 1, here: { index: 1, count: 2, primary: false }, shown: true },
    { what: "other monitor", m: 0, here: { index: 1, count: 2, primary: false }, shown: false },
    {
      what: "gone monitor on primary",
      m: 3,
      here: { index: 0, count: 2, primary: true },
      shown: true,
    },
    {
      what: "gone monitor elsewhere",
      m: 3,
      here: { index: 1, count: 2, primary: false },
      shown: false,
    },
  ])("a stored position on the $what", ({ m, here, shown }) => {
    const loose = { [a.path]: { m, x: 500, y: 300 } };
    const tiles = looseTiles(inputs({ items: [a], loose, here }));
    expect(at(tiles)).toEqual(shown ? [["a.txt", 500, 300]] : []);
  });

  it("leaves out grouped items and finds stored positions by exact path, as the file system names them", () => {
    const grouped = groupedPaths(
      [groupFence("g", { items: [a.path, b.path.toUpperCase()] })],
      desktopByPath([a, b, c]),
    );
    const loose = { [c.path.toUpperCase()]: { m: 0, x: 500, y: 300 } };
    const tiles = looseTiles(inputs({ grouped, loose }));
    expect(at(tiles)).toEqual([
      ["b.txt", 12, 12],
      ["c.txt", 12, 12 + cell.h],
    ]);
  });

  it.each([
    {
      what: "one cell: every tile in a well of that cell",
      viewport: { w: 150, h: 150 },
      fences: [],
      well: { x: 12, y: 12, w: cell.w, h: cell.h },
      wellFrom: 0,
    },
    {
      what: "two columns of two cells, the second under a fence at its top: the well is its free cell",
      viewport: { w: 220, h: 220 },
      fences: [groupFence("g", { x: 110, y: 12, w: 80, h: 40 })],
      well: { x: 12 + cell.w, y: 12 + cell.h, w: cell.w, h: cell.h },
      wellFrom: 2,
    },
  ])(
    "lays no tile over another where the grid overflows, $what",
    ({ viewport, fences, well, wellFrom }) => {
      const items = Array.from({ length: 40 }, (_, i) => entry({ name: `f${i}.txt` }));
      const layout = looseLayout(inputs({ items, viewport, fences }));
      expect(layout.tiles.map((t) => t.item)).toEqual(items);
      expect(new Set(layout.tiles.map((t) => `${t.x},${t.y}`)).size).toBe(items.length);
      expect(layout.well).toEqual(well);
      expect(layout.wellFrom).toBe(wellFrom);
      // The well's tiles stand one below another from its top.
      layout.tiles.slice(wellFrom).forEach((t, i) => {
        expect([t.x, t.y]).toEqual([well.x, well.y + i * cell.h]);
      });
      expect(looseLayout(inputs({})).well).toBeNull();
    },
  );
});
