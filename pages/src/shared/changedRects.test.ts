import { describe, expect, it } from "vitest";
import { changedRects, type PixelRect } from "./changedRects";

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
