import { describe, expect, it } from "vitest";
import { bodyWindow } from "./bodyWindow";

const cell = { w: 88, h: 92 };

describe("bodyWindow", () => {
  it("draws the rows in view and one more below, keeping the room of the rest", () => {
    // 360 wide: (360 - 16 + 2) / 90 = 3 columns; 200 high shows rows 0 to 2.
    expect(bodyWindow(100, cell, 360, 200, 0)).toEqual({
      start: 0,
      end: 12,
      before: 0,
      after: (34 - 4) * 94,
    });
  });

  it("follows the scroll position, with a row kept above", () => {
    const w = bodyWindow(100, cell, 360, 200, 10 * 94 + 8);
    expect(w.start).toBe(9 * 3);
    expect(w.before).toBe(9 * 94);
    expect(w.end).toBe(14 * 3);
  });

  it("draws everything that fits, and never past the last item", () => {
    expect(bodyWindow(5, cell, 360, 400, 0)).toEqual({ start: 0, end: 5, before: 0, after: 0 });
  });
});
