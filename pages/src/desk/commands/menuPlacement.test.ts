import { describe, expect, it } from "vitest";
import { placeMenu, submenuPoint, UNMEASURED_MENU } from "./menuPlacement";

describe("placeMenu", () => {
  const viewport = { w: 1280, h: 720 };
  const menu = { w: 230, h: 300 };
  it.each([
    ["in the open", { x: 100, y: 100 }, { x: 100, y: 100 }],
    ["at the right edge", { x: 1270, y: 100 }, { x: 1280 - 230 - 4, y: 100 }],
    ["at the bottom edge", { x: 100, y: 715 }, { x: 100, y: 720 - 300 - 4 }],
    ["in the bottom-right corner", { x: 1279, y: 719 }, { x: 1046, y: 416 }],
    ["beyond the top-left corner", { x: -20, y: 1 }, { x: 4, y: 4 }],
  ])("keeps a menu 4 px inside the window %s", (_, point, expected) => {
    expect(placeMenu(point, menu, viewport)).toEqual(expected);
  });

  it("prefers the top-left margin when the menu is larger than the window", () => {
    expect(placeMenu({ x: 50, y: 50 }, { w: 400, h: 400 }, { w: 300, h: 300 })).toEqual({
      x: 4,
      y: 4,
    });
  });

  it("counts an unmeasured menu as 220 x 200", () => {
    expect(placeMenu({ x: 1279, y: 719 }, UNMEASURED_MENU, viewport)).toEqual({ x: 1056, y: 516 });
  });
});

describe("submenuPoint", () => {
  it("opens at the parent item's right edge less 4 and its top less 6", () => {
    expect(submenuPoint({ right: 300, top: 120 })).toEqual({ x: 296, y: 114 });
  });
});
