import { describe, expect, it } from "vitest";
import { groupFence } from "../../shared/testFixtures";
import { fencesToDraw, MAX_DRAWN_FENCES } from "./drawnFences";

const viewport = { w: 1280, h: 720 };
const ids = (fences: readonly { id: string }[]) => fences.map((f) => f.id);

describe("fencesToDraw", () => {
  it("builds every fence of a layout within the limit, off the window or not", () => {
    const fences = [
      groupFence("in", { x: 10, y: 10 }),
      groupFence("right", { x: 5000, y: 10 }),
      groupFence("above", { x: 10, y: -900 }),
    ];
    expect(fencesToDraw(fences, viewport)).toBe(fences);
  });

  it("beyond the limit builds only fences that reach into the window, the last ones on top", () => {
    const fences = Array.from({ length: 10_000 }, (_, i) =>
      groupFence(`f${i}`, {
        x: i % 2 === 0 ? (i * 37) % 1100 : 2000 + i,
        y: (i * 53) % 600,
        w: 200,
        h: 150,
      }),
    );
    const drawn = fencesToDraw(fences, viewport);
    expect(drawn).toHaveLength(MAX_DRAWN_FENCES);
    const lastInWindow = fences.filter((_, i) => i % 2 === 0).slice(-MAX_DRAWN_FENCES);
    expect(ids(drawn)).toEqual(ids(lastInWindow));
  });

  it.each([
    ["a fence that only reaches in from the left", { x: -190, y: 10, w: 200, h: 100 }, true],
    ["a fence just past the right edge", { x: 1280, y: 10, w: 200, h: 100 }, false],
    ["a rolled fence whose header is above the window", { x: 10, y: -40, rolled: true }, false],
    ["a rolled fence whose header reaches in", { x: 10, y: -30, rolled: true }, true],
  ])("beyond the limit: %s is built: %s", (_, fields, built) => {
    const crowd = Array.from({ length: MAX_DRAWN_FENCES }, (_, i) =>
      groupFence(`off${i}`, { x: -5000, y: 0 }),
    );
    const fence = groupFence("it", fields);
    expect(ids(fencesToDraw([...crowd, fence], viewport))).toEqual(built ? ["it"] : []);
  });
});
