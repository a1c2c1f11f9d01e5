import { describe, expect, it } from "vitest";
import {
  bandRect,
  clickWithoutDrag,
  createSelectionState,
  pressDesk,
  pressTile,
  selectByBand,
  setSelection,
  type SelectionState,
  type TileBox,
} from "./selection";

const SHOWN: Record<string, string[]> = {
  loose: ["a", "b", "c", "d", "e"],
  f1: ["p", "q", "r", "s"],
};
const shown = (container: string) => SHOWN[container] ?? [];

function stateWith(selected: string[], anchor: [string, string] | null = null): SelectionState {
  const state = createSelectionState();
  setSelection(state, selected);
  state.shiftAnchor = anchor && { container: anchor[0], path: anchor[1] };
  return state;
}

describe("a press on a tile", () => {
  const none = { ctrl: false, shift: false };
  const ctrl = { ctrl: true, shift: false };
  const shift = { ctrl: false, shift: true };
  it.each([
    // [case, selected before, anchor, press, container, modifiers, selection after, anchor after]
    ["plain press selects the tile alone", ["a", "b"], null, "c", "loose", none, ["c"], "loose:c"],
    [
      "plain press on a selected tile keeps the selection",
      ["a", "b"],
      null,
      "b",
      "loose",
      none,
      ["a", "b"],
      "loose:b",
    ],
    [
      "Ctrl adds an unselected tile at the end",
      ["c"],
      null,
      "a",
      "loose",
      ctrl,
      ["c", "a"],
      "loose:a",
    ],
    ["Ctrl removes a selected tile", ["a", "b"], null, "a", "loose", ctrl, ["b"], "loose:a"],
    [
      "Shift selects the shown range down from the anchor",
      [],
      ["loose", "b"],
      "d",
      "loose",
      shift,
      ["b", "c", "d"],
      "loose:b",
    ],
    [
      "Shift selects the shown range up to the anchor",
      [],
      ["loose", "d"],
      "b",
      "loose",
      shift,
      ["b", "c", "d"],
      "loose:d",
    ],
    [
      "Shift in another container is a plain click and keeps the anchor",
      ["a"],
      ["loose", "a"],
      "q",
      "f1",
      shift,
      ["q"],
      "loose:a",
    ],
    ["Shift without an anchor is a plain click", ["a"], null, "c", "loose", shift, ["c"], "none"],
    [
      "Shift with an anchor no longer shown changes nothing",
      ["x"],
      ["loose", "gone"],
      "c",
      "loose",
      shift,
      ["x"],
      "loose:gone",
    ],
    [
      "Ctrl+Shift toggles and leaves the anchor",
      ["a"],
      ["loose", "a"],
      "c",
      "loose",
      { ctrl: true, shift: true },
      ["a", "c"],
      "loose:a",
    ],
  ] as const)("%s", (_, before, anchor, path, container, mods, after, anchorAfter) => {
    const state = stateWith([...before], anchor ? [anchor[0], anchor[1]] : null);
    const wasSelected = pressTile(state, path, container, mods, shown);
    expect(wasSelected).toBe(before.includes(path as never));
    expect([...state.selection]).toEqual(after);
    const a = state.shiftAnchor;
    expect(a ? `${a.container}:${a.path}` : "none").toBe(anchorAfter);
    expect(state.activeContainer).toBe(container);
  });

  it.each([
    ["plain click on one of several leaves it alone", true, none, ["b"]],
    ["plain click on a tile that the press selected changes nothing", false, none, ["a", "b", "c"]],
    ["Ctrl click changes nothing at the release", true, ctrl, ["a", "b", "c"]],
    ["Shift click changes nothing at the release", true, shift, ["a", "b", "c"]],
  ] as const)("release without a drag: %s", (_, wasSelected, mods, after) => {
    const state = stateWith(["a", "b", "c"]);
    clickWithoutDrag(state, "b", wasSelected, mods);
    expect([...state.selection]).toEqual(after);
  });
});

describe("a press on the desk", () => {
  it.each([
    ["primary press empties the selection", true, false, []],
    ["primary press with Ctrl keeps it", true, true, ["a"]],
    ["other buttons keep it", false, false, ["a"]],
  ] as const)("%s and sets the active container", (_, primary, ctrl, after) => {
    const state = stateWith(["a"]);
    pressDesk(state, "f1", primary, ctrl);
    expect([...state.selection]).toEqual(after);
    expect(state.activeContainer).toBe("f1");
  });
});

describe("the rubber band", () => {
  // Three tiles in a row, 10 px apart: a 0-88, b 98-186, c 196-284.
  const tiles: TileBox[] = ["a", "b", "c"].map((path, i) => ({
    path,
    rect: { x: i * 98, y: 0, w: 88, h: 92 },
  }));

  it("is drawn from its two corners whichever way it was pulled", () => {
    expect(bandRect({ sx: 50, sy: 40, x: 10, y: 100 })).toEqual({ x: 10, y: 40, w: 40, h: 60 });
  });

  it.each([
    ["selects the tiles it overlaps", [], { x: 80, y: 10, w: 30, h: 10 }, false, ["a", "b"]],
    ["does not count a shared edge as overlap", [], { x: 88, y: 10, w: 10, h: 10 }, false, []],
    ["removes selected tiles it left", ["c"], { x: 0, y: 0, w: 10, h: 10 }, false, ["a"]],
    ["keeps them while Ctrl is held", ["c"], { x: 0, y: 0, w: 10, h: 10 }, true, ["c", "a"]],
    [
      "keeps selected paths that have no tile",
      ["elsewhere"],
      { x: 0, y: 0, w: 10, h: 10 },
      false,
      ["elsewhere", "a"],
    ],
    ["of no size selects nothing", ["b"], { x: 20, y: 20, w: 0, h: 0 }, false, []],
  ] as const)("%s", (_, before, band, ctrl, after) => {
    const state = stateWith([...before]);
    selectByBand(state.selection, tiles, band, ctrl);
    expect([...state.selection]).toEqual(after);
  });
});
