import { describe, expect, it } from "vitest";
import {
  defaultFenceSize,
  newFencePosition,
  passedThreshold,
  placeFenceRect,
  proposedRect,
} from "./fenceGeometry";

const start = { x: 100, y: 100, w: 360, h: 240 };
const viewport = { w: 1280, h: 720 };

describe("fence geometry", () => {
  it.each([
    { dx: 2, dy: 0, passed: false },
    { dx: 1, dy: -1, passed: false },
    { dx: 3, dy: 0, passed: true },
    { dx: -2, dy: 1, passed: true },
  ])("a press of ($dx, $dy) passes the threshold: $passed", ({ dx, dy, passed }) => {
    expect(passedThreshold(dx, dy)).toBe(passed);
  });

  it.each([
    { edge: "e", dx: -210, dy: 50, want: { w: 180, h: 240 } },
    { edge: "s", dx: 50, dy: -200, want: { w: 360, h: 90 } },
    { edge: "se", dx: 40, dy: 30, want: { w: 400, h: 270 } },
  ] as const)("a resize of the $edge edge keeps the minimums", ({ edge, dx, dy, want }) => {
    expect(proposedRect(start, dx, dy, "resize", edge)).toEqual({ x: 100, y: 100, ...want });
  });

  it("a move shifts the rectangle", () => {
    expect(proposedRect(start, 7, -9, "move")).toEqual({ x: 107, y: 91, w: 360, h: 240 });
  });

  it.each([
    {
      what: "too big is shrunk to the window less 16",
      rect: { x: 0, y: 0, w: 1400, h: 900 },
      mode: "move",
      snap: false,
      want: { x: 0, y: 0, w: 1264, h: 704 },
    },
    {
      what: "across the right edge is shifted left",
      rect: { x: 1100, y: 50, w: 360, h: 240 },
      mode: "resize",
      snap: true,
      want: { x: 920, y: 50, w: 360, h: 240 },
    },
    {
      what: "with snapping off stays where dropped",
      rect: { x: 13, y: 45, w: 360, h: 240 },
      mode: "move",
      snap: false,
      want: { x: 13, y: 45, w: 360, h: 240 },
    },
    {
      what: "with snapping on meets the window edge",
      rect: { x: 13, y: 45, w: 360, h: 240 },
      mode: "move",
      snap: true,
      want: { x: 8, y: 45, w: 360, h: 240 },
    },
    {
      what: "resizes never snap",
      rect: { x: 13, y: 45, w: 360, h: 240 },
      mode: "resize",
      snap: true,
      want: { x: 13, y: 45, w: 360, h: 240 },
    },
    {
      what: "snaps beside another fence",
      rect: { x: 471, y: 100, w: 360, h: 240 },
      mode: "move",
      snap: true,
      want: { x: 468, y: 100, w: 360, h: 240 },
    },
  ] as const)("a rectangle $what", ({ rect, mode, snap, want }) => {
    const others = [{ x: 100, y: 100, w: 360, h: 240 }];
    expect(placeFenceRect(rect, mode, viewport, snap, others)).toEqual(want);
  });

  it("sizes new fences by their game, else as a group", () => {
    expect(defaultFenceSize("aquarium")).toEqual({ w: 420, h: 280 });
    expect(defaultFenceSize("idlewar")).toEqual({ w: 420, h: 240 });
    expect(defaultFenceSize(undefined)).toEqual({ w: 360, h: 240 });
  });

  it("puts a new fence up-left of its point, kept inside the window", () => {
    expect(newFencePosition({ w: 360, h: 240 }, { x: 300, y: 200 }, viewport, [])).toEqual({
      x: 280,
      y: 186,
    });
    expect(newFencePosition({ w: 360, h: 240 }, { x: 1270, y: 710 }, viewport, [])).toEqual({
      x: 920,
      y: 480,
    });
  });
});
