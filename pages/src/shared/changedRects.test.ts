import { describe, expect, it } from "vitest";
import { changedRects, fewerRects, type PixelRect } from "./changedRects";

const W = 40;
const H = 20;

/** A picture of W x H with the given pixels set to 1. */
function picture(points: readonly (readonly [number, number])[]): Uint32Array {
  const pixels = new Uint32Array(W * H);
  for (const [x, y] of points) pixels[y * W + x] = 1;
  return pixels;
}

describe("changedRects", () => {
  it.each<[string, (readonly [number, number])[], PixelRect[]]>([
    ["nothing changed", [], []],
    ["one pixel, its band's rows", [[5, 3]], [{ x: 5, y: 0, w: 1, h: 8 }]],
    [
      "pixels close together share a rectangle",
      [
        [5, 3],
        [12, 6],
      ],
      [{ x: 5, y: 0, w: 8, h: 8 }],
    ],
    [
      "pixels far apart in a band get one each",
      [
        [2, 1],
        [30, 1],
      ],
      [
        { x: 2, y: 0, w: 1, h: 8 },
        { x: 30, y: 0, w: 1, h: 8 },
      ],
    ],
    [
      "every band on its own, the last one shorter",
      [
        [0, 0],
        [39, 19],
      ],
      [
        { x: 0, y: 0, w: 1, h: 8 },
        { x: 39, y: 16, w: 1, h: 4 },
      ],
    ],
  ])("%s", (_case, points, expected) => {
    const rects = changedRects(new Uint32Array(W * H), picture(points), W, H, 8, 10);
    expect(rects).toEqual(expected);
  });

  it("covers every changed pixel, and no rectangle overlaps another", () => {
    let state = 7;
    const points: [number, number][] = [];
    for (let i = 0; i < 60; i++) {
      state = (state * 1103515245 + 12345) & 0x7fffffff;
      points.push([state % W, (state >> 8) % H]);
    }
    const rects = changedRects(new Uint32Array(W * H), picture(points), W, H, 6, 4);
    const inside = (x: number, y: number, r: PixelRect) =>
      x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
    for (const [x, y] of points) expect(rects.some((r) => inside(x, y, r))).toBe(true);
    for (let y = 0; y < H; y++)
      for (let x = 0; x < W; x++)
        expect(rects.filter((r) => inside(x, y, r)).length).toBeLessThanOrEqual(1);
  });
});

describe("fewerRects", () => {
  const r = (x: number, y: number, w: number, h: number): PixelRect => ({ x, y, w, h });

  it.each<[string, PixelRect[], number, PixelRect[]]>([
    ["few enough already", [r(0, 0, 2, 2), r(10, 10, 2, 2)], 2, [r(0, 0, 2, 2), r(10, 10, 2, 2)]],
    ["overlapping ones are joined however few", [r(0, 0, 4, 4), r(2, 2, 4, 4)], 5, [r(0, 0, 6, 6)]],
    [
      "bands of the same columns join first",
      [r(0, 0, 4, 8), r(0, 8, 4, 8), r(30, 0, 4, 8)],
      2,
      [r(30, 0, 4, 8), r(0, 0, 4, 16)],
    ],
    [
      "a joined box takes in what it reaches over",
      [r(0, 0, 10, 10), r(0, 12, 10, 10), r(9, 10, 20, 2), r(100, 100, 1, 1)],
      3,
      [r(100, 100, 1, 1), r(0, 0, 29, 22)],
    ],
  ])("%s", (_case, rects, most, expected) => {
    expect(fewerRects(rects, most)).toEqual(expected);
  });

  it("covers every rectangle it was given with at most as many as asked, none overlapping", () => {
    const prev = new Uint32Array(64 * 48);
    const next = prev.map((_, i) => (((i * 2654435761) >>> 0) % 97 === 0 ? 1 : 0));
    const rects = changedRects(prev, next, 64, 48, 4, 3);
    const fewer = fewerRects(rects, 5);
    expect(fewer.length).toBeLessThanOrEqual(5);
    const covers = (a: PixelRect, b: PixelRect) =>
      b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
    for (const rect of rects) expect(fewer.some((f) => covers(f, rect))).toBe(true);
    for (const [i, a] of fewer.entries())
      for (const b of fewer.slice(i + 1))
        expect(a.x >= b.x + b.w || b.x >= a.x + a.w || a.y >= b.y + b.h || b.y >= a.y + a.h).toBe(
          true,
        );
  });
});
