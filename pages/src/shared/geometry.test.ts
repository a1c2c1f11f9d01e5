import { describe, expect, it } from "vitest";
import {
  clampRect,
  findFreeSpot,
  gridPlan,
  rectHidden,
  rectsOverlap,
  snapRect,
  type Rect,
} from "./geometry";

const gridSlots = (...args: Parameters<typeof gridPlan>) => gridPlan(...args).slots;

const SCREEN = { w: 1280, h: 720 };
const CELL = { w: 88, h: 92 };

describe("rectsOverlap", () => {
  const a: Rect = { x: 0, y: 0, w: 100, h: 100 };
  it.each([
    ["inside", { x: 10, y: 10, w: 10, h: 10 }, true],
    ["crossing a corner", { x: 99, y: 99, w: 10, h: 10 }, true],
    ["touching on the right", { x: 100, y: 0, w: 10, h: 10 }, false],
    ["touching below", { x: 0, y: 100, w: 10, h: 10 }, false],
    ["apart", { x: 200, y: 200, w: 10, h: 10 }, false],
  ])("%s", (_case, b, expected) => {
    expect(rectsOverlap(a, b)).toBe(expected);
    expect(rectsOverlap(b, a)).toBe(expected);
  });
});

describe("rectHidden", () => {
  const fence: Rect = { x: 100, y: 100, w: 200, h: 100 };
  it.each<[string, Rect[], boolean]>([
    ["no cover", [], false],
    ["one window over all of it", [{ x: 0, y: 0, w: 1000, h: 1000 }], true],
    ["exactly over it", [{ ...fence }], true],
    ["one pixel short on the right", [{ x: 0, y: 0, w: 299, h: 1000 }], false],
    ["one pixel short at the top", [{ x: 0, y: 101, w: 1000, h: 1000 }], false],
    [
      "two windows side by side",
      [
        { x: 0, y: 0, w: 200, h: 500 },
        { x: 200, y: 0, w: 500, h: 500 },
      ],
      true,
    ],
    [
      "two windows with a gap between them",
      [
        { x: 0, y: 0, w: 200, h: 500 },
        { x: 201, y: 0, w: 500, h: 500 },
      ],
      false,
    ],
    [
      "four windows around a hole in the middle",
      [
        { x: 0, y: 0, w: 1000, h: 140 },
        { x: 0, y: 160, w: 1000, h: 100 },
        { x: 0, y: 0, w: 190, h: 500 },
        { x: 210, y: 0, w: 500, h: 500 },
      ],
      false,
    ],
    [
      "overlapping windows that leave nothing",
      [
        { x: 50, y: 50, w: 150, h: 300 },
        { x: 150, y: 80, w: 300, h: 90 },
        { x: 150, y: 160, w: 300, h: 100 },
      ],
      true,
    ],
    ["a window elsewhere", [{ x: 500, y: 500, w: 100, h: 100 }], false],
  ])("%s", (_case, covers, expected) => {
    expect(rectHidden(fence, covers)).toBe(expected);
  });

  it("takes an empty rectangle as hidden", () => {
    expect(rectHidden({ x: 5, y: 5, w: 0, h: 10 }, [])).toBe(true);
  });
});

describe("gridSlots", () => {
  it("fills columns from the left, each from the top", () => {
    expect(gridSlots(9, { w: 300, h: 300 }, CELL, [])).toEqual([
      { x: 12, y: 12 },
      { x: 12, y: 104 },
      { x: 12, y: 196 },
      { x: 100, y: 12 },
      { x: 100, y: 104 },
      { x: 100, y: 196 },
      { x: 188, y: 12 },
      { x: 188, y: 104 },
      { x: 188, y: 196 },
    ]);
  });

  it("skips occupied cells", () => {
    const occupied = [
      { x: 12, y: 12, w: 88, h: 92 },
      { x: 50, y: 150, w: 10, h: 10 },
    ];
    expect(gridSlots(2, SCREEN, CELL, occupied)).toEqual([
      { x: 12, y: 196 },
      { x: 12, y: 288 },
    ]);
  });

  it.each([
    [
      "room for one cell only",
      { w: 100, h: 100 },
      3,
      [],
      { x: 12, y: 12, w: 88, h: 92 },
      [
        { x: 12, y: 12 },
        { x: 12, y: 104 },
        { x: 12, y: 196 },
      ],
    ],
    [
      "a full grid",
      { w: 200, h: 120 },
      2,
      [{ x: 0, y: 0, w: 200, h: 120 }],
      { x: 100, y: 12, w: 88, h: 92 },
      [
        { x: 100, y: 12 },
        { x: 100, y: 104 },
      ],
    ],
    [
      "more icons than cells",
      { w: 200, h: 120 },
      4,
      [],
      { x: 100, y: 12, w: 88, h: 92 },
      [
        { x: 12, y: 12 },
        { x: 100, y: 12 },
        { x: 100, y: 104 },
        { x: 100, y: 196 },
      ],
    ],
    [
      "more icons than cells, the last column's free run below a fence",
      { w: 200, h: 300 },
      6,
      [{ x: 100, y: 12, w: 80, h: 50 }],
      { x: 100, y: 104, w: 88, h: 184 },
      [
        { x: 12, y: 12 },
        { x: 12, y: 104 },
        { x: 12, y: 196 },
        { x: 100, y: 104 },
        { x: 100, y: 196 },
        { x: 100, y: 288 },
      ],
    ],
    [
      "an area smaller than a cell",
      { w: 10, h: 10 },
      2,
      [],
      { x: 12, y: 12, w: 88, h: 92 },
      [
        { x: 12, y: 12 },
        { x: 12, y: 104 },
      ],
    ],
    ["no icons", SCREEN, 0, [], null, []],
    [
      "exactly as many icons as cells",
      { w: 200, h: 120 },
      2,
      [],
      null,
      [
        { x: 12, y: 12 },
        { x: 100, y: 12 },
      ],
    ],
  ])("with %s", (_case, area, count, occupied, well, slots) => {
    const plan = gridPlan(count, area, CELL, occupied);
    expect(plan).toEqual({ slots, well });
    // No icon lies over another.
    expect(new Set(plan.slots.map((p) => `${p.x},${p.y}`)).size).toBe(count);
  });

  it("uses the given margin", () => {
    expect(gridSlots(2, { w: 100, h: 200 }, { w: 50, h: 50 }, [], 0)).toEqual([
      { x: 0, y: 0 },
      { x: 0, y: 50 },
    ]);
  });
});

describe("findFreeSpot", () => {
  it.each([
    ["an empty area", [], { x: 896, y: 16 }],
    ["a fence at the top right", [{ x: 896, y: 16, w: 360, h: 240 }], { x: 896, y: 280 }],
    ["a rolled fence at the top right", [{ x: 896, y: 16, w: 360, h: 34 }], { x: 896, y: 64 }],
    ["a full right column", [{ x: 880, y: 0, w: 400, h: 720 }], { x: 488, y: 16 }],
    ["no room at all", [{ x: 0, y: 0, w: 1280, h: 720 }], { x: 460, y: 80 }],
  ])("on %s", (_case, occupied, expected) => {
    expect(findFreeSpot(SCREEN, 360, 240, occupied)).toEqual(expected);
  });

  it.each([
    ["12 px to the left", { x: 524, y: 0, w: 360, h: 720 }, { x: 896, y: 16 }],
    ["11 px to the left", { x: 524, y: 0, w: 361, h: 720 }, { x: 152, y: 16 }],
    ["12 px below", { x: 896, y: 268, w: 360, h: 452 }, { x: 896, y: 16 }],
    ["11 px below", { x: 896, y: 267, w: 360, h: 453 }, { x: 512, y: 16 }],
  ])("keeps 12 px from a fence: one %s", (_case, occupied, expected) => {
    expect(findFreeSpot(SCREEN, 360, 240, [occupied])).toEqual(expected);
  });

  it("falls back to 16 from the left when the fence is wider than the area", () => {
    expect(findFreeSpot({ w: 300, h: 720 }, 360, 240, [])).toEqual({ x: 16, y: 80 });
  });

  it("keeps 16 px from the bottom edge", () => {
    expect(findFreeSpot({ w: 1280, h: 271 }, 360, 240, [])).toEqual({ x: 460, y: 80 });
    expect(findFreeSpot({ w: 1280, h: 272 }, 360, 240, [])).toEqual({ x: 896, y: 16 });
  });
});

describe("snapRect", () => {
  const neighbour = { x: 300, y: 100, w: 100, h: 200 };
  const moving = (x: number, y: number) => ({ x, y, w: 200, h: 150 });

  it.each([
    ["just right of a fence", 405, 500, [neighbour], { x: 408, y: 500 }],
    ["too far to snap", 419, 500, [neighbour], { x: 419, y: 500 }],
    ["the left edge", 3, 500, [], { x: 8, y: 500 }],
    ["the right edge", 1078, 500, [], { x: 1072, y: 500 }],
    ["the top and bottom edges", 600, 12, [], { x: 600, y: 8 }],
    ["the bottom edge", 600, 560, [], { x: 600, y: 562 }],
    ["aligned left edges", 305, 500, [neighbour], { x: 300, y: 500 }],
    ["aligned right edges", 195, 500, [neighbour], { x: 200, y: 500 }],
    ["just left of a fence", 95, 500, [neighbour], { x: 92, y: 500 }],
    ["just below a fence", 600, 305, [neighbour], { x: 600, y: 308 }],
    ["aligned tops, at exactly the threshold", 600, 110, [neighbour], { x: 600, y: 100 }],
  ])("to %s", (_case, x, y, others, expected) => {
    expect(snapRect(moving(x, y), SCREEN, others)).toEqual({ ...expected, w: 200, h: 150 });
  });

  it("takes the first candidate on equal distance", () => {
    // 104 lies 4 from both 100 (left edges aligned) and 108 (just right of the thin fence).
    const thin = { x: 100, y: 0, w: 0, h: 10 };
    expect(snapRect({ x: 104, y: 300, w: 200, h: 10 }, SCREEN, [thin]).x).toBe(100);
  });

  it("uses the given threshold and gap and keeps other fields", () => {
    const rect = { x: 420, y: 500, w: 200, h: 150, id: "f" };
    expect(snapRect(rect, SCREEN, [neighbour], 20, 16)).toEqual({ ...rect, x: 416 });
  });
});

describe("clampRect", () => {
  it.each([
    ["inside", { x: 100, y: 100, w: 200, h: 100 }, { x: 100, y: 100, w: 200, h: 100 }],
    ["off the left and top", { x: -50, y: -10, w: 200, h: 100 }, { x: 0, y: 0, w: 200, h: 100 }],
    [
      "off the right and bottom",
      { x: 1200, y: 700, w: 200, h: 100 },
      { x: 1080, y: 620, w: 200, h: 100 },
    ],
    ["larger than the area", { x: 10, y: 10, w: 2000, h: 900 }, { x: 10, y: 10, w: 1264, h: 704 }],
    [
      "larger and off to the right",
      { x: 500, y: 500, w: 2000, h: 900 },
      { x: 16, y: 16, w: 1264, h: 704 },
    ],
  ])("%s", (_case, rect, expected) => {
    expect(clampRect(rect, SCREEN)).toEqual(expected);
  });
});
