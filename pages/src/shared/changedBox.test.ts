import { describe, expect, it } from "vitest";
import { BoxBounds, changedBox, type PixelRect } from "./changedBox";

const W = 40;
const H = 20;

/** A picture of W x H with the given pixels set to 1. */
function picture(points: readonly (readonly [number, number])[]): Uint32Array {
  const pixels = new Uint32Array(W * H);
  for (const [x, y] of points) pixels[y * W + x] = 1;
  return pixels;
}

describe("changedBox", () => {
  it.each<[string, (readonly [number, number])[], PixelRect | undefined]>([
    ["nothing changed", [], undefined],
    ["one pixel", [[5, 3]], { x: 5, y: 3, w: 1, h: 1 }],
    [
      "the corners of the picture",
      [
        [0, 0],
        [39, 19],
      ],
      { x: 0, y: 0, w: 40, h: 20 },
    ],
    [
      "the leftmost and rightmost pixels on rows other than the top and bottom ones",
      [
        [20, 2],
        [3, 8],
        [31, 11],
        [18, 15],
      ],
      { x: 3, y: 2, w: 29, h: 14 },
    ],
  ])("%s", (_case, points, expected) => {
    expect(changedBox(new Uint32Array(W * H), picture(points), W, H)).toEqual(expected);
  });

  it("holds every changed pixel of a scattered change", () => {
    const prev = new Uint32Array(64 * 48);
    const next = prev.map((_, i) => (((i * 2654435761) >>> 0) % 397 === 0 ? 1 : 0));
    const box = changedBox(prev, next, 64, 48)!;
    for (const [i, value] of next.entries()) {
      if (!value) continue;
      const x = i % 64;
      const y = Math.floor(i / 64);
      expect(x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h).toBe(true);
    }
  });
});

describe("BoxBounds", () => {
  it.each<[string, [number, number, number, number][], PixelRect | undefined]>([
    ["nothing", [], undefined],
    ["an empty box", [[4, 4, 4, 9]], undefined],
    ["one box", [[1, 2, 5, 7]], { x: 1, y: 2, w: 4, h: 5 }],
    [
      "boxes apart",
      [
        [1, 2, 5, 7],
        [30, 0, 32, 3],
      ],
      { x: 1, y: 0, w: 31, h: 7 },
    ],
  ])("%s", (_case, boxes, expected) => {
    const bounds = new BoxBounds();
    for (const [l, t, r, b] of boxes) bounds.add(l, t, r, b);
    expect(bounds.rect()).toEqual(expected);
  });

  it("takes in another's boxes and starts over when cleared", () => {
    const a = new BoxBounds();
    const b = new BoxBounds();
    a.add(0, 0, 2, 2);
    b.add(10, 10, 12, 12);
    a.addAll(b);
    expect(a.rect()).toEqual({ x: 0, y: 0, w: 12, h: 12 });
    a.addAll(new BoxBounds());
    expect(a.rect()).toEqual({ x: 0, y: 0, w: 12, h: 12 });
    a.clear();
    expect(a.rect()).toBeUndefined();
  });
});
