import { describe, expect, it, vi } from "vitest";
import { createDeskPointer, type PointerInput } from "./deskPointer";
import { entryOf, DESKTOP, ModelDisk, modelDesk } from "../testing/testModel";
import { setSelection } from "./selection";
import { dropItems, reorderInFence } from "./dropItems";
import { reactive } from "vue";
import type { PointerState } from "./deskPointer";
import type { DropTarget } from "./dropTarget";

const A = `${DESKTOP}/a.txt`;
const B = `${DESKTOP}/b.txt`;
const C = `${DESKTOP}/c.txt`;

function input(x: number, y: number, more: Partial<PointerInput> = {}): PointerInput {
  return {
    button: 0,
    clientX: x,
    clientY: y,
    ctrlKey: false,
    shiftKey: false,
    pointerId: 1,
    target: null,
    stopPropagation: () => {},
    ...more,
  };
}

function pointerState(): PointerState {
  return reactive({
    selection: new Set<string>(),
    shiftAnchor: null,
    activeContainer: "loose",
    press: null,
    drag: null,
    dropTarget: null,
    marquee: null,
    lastForeignPoll: 0,
  });
}

function setup(target: DropTarget = "desk") {
  const disk = new ModelDisk();
  for (const p of [A, B, C]) disk.add(p);
  const desk = modelDesk(disk);
  const state = pointerState();
  let clock = 1000;
  const element = { focus: vi.fn(), setPointerCapture: vi.fn() };
  const drops = vi.fn(async () => {});
  desk.access.reloadDesktop = drops;
  const pointer = createDeskPointer({
    host: desk.access.host,
    state,
    viewport: desk.access.viewport,
    dropItems: (target, paths, from, point) => dropItems(desk.access, target, paths, from, point),
    reorderInFence: (id, paths, point) => reorderInFence(desk.access, id, paths, point),
    desk: () => element as unknown as HTMLElement,
    shownPaths: () => [A, B, C],
    findItem: (path) => entryOf(path),
    dropTargetAt: () => target,
    tiles: () => [],
    now: () => clock,
  });
  return {
    desk,
    state,
    pointer,
    element,
    tick: (ms: number) => (clock += ms),
  };
}

describe("a press on a tile", () => {
  it.each([
    ["exactly 5 px away starts no drag", 3, 4, false],
    ["just beyond 5 px starts one", 3, 4.01, true],
    ["straight along one axis: 5 px", 5, 0, false],
    ["straight along one axis: 6 px", 0, -6, true],
  ])("%s", (_, dx, dy, drags) => {
    const { pointer, element, state } = setup();
    pointer.itemDown(input(100, 100), entryOf(A), "loose");
    pointer.move(input(100 + dx, 100 + dy));
    expect(state.drag !== null).toBe(drags);
    // Captured only once the drag starts, so a double click still reaches the tile.
    expect(element.setPointerCapture.mock.calls).toEqual(drags ? [[1]] : []);
  });

  it("by another button is left to the desk", () => {
    const { pointer, state } = setup();
    pointer.itemDown(input(100, 100, { button: 2 }), entryOf(A), "loose");
    expect(state.press).toBeNull();
    expect(state.selection.size).toBe(0);
  });

  it.each([
    ["a selected tile drags the whole selection in its order", A, [C, A], [C, A]],
    ["an unselected tile drags itself alone", B, [C, A], [B]],
  ])("on %s", (_, pressed, selected, dragged) => {
    const { pointer, state } = setup();
    setSelection(state, selected);
    pointer.itemDown(input(10, 10), entryOf(pressed), "loose");
    pointer.move(input(40, 10));
    expect(state.drag?.paths).toEqual(dragged);
    expect(state.drag?.items.map((i) => i.path)).toEqual(dragged);
  });

  it("and release without a drag on one of several selected leaves it alone", async () => {
    const { pointer, state } = setup();
    setSelection(state, [A, B]);
    pointer.itemDown(input(10, 10), entryOf(B), "loose");
    pointer.move(input(12, 12));
    await pointer.up(input(12, 12));
    expect([...state.selection]).toEqual([B]);
    expect(state.press).toBeNull();
  });
});

describe("a drag", () => {
  it("asks the foreign-window test at most once per 150 ms of movement, never while resting", async () => {
    const { pointer, desk, tick } = setup();
    const askedAt: number[] = [];
    vi.mocked(desk.access.host.cursorOverForeign).mockImplementation(async () => {
      askedAt.push(now);
      return false;
    });
    let now = 0;
    const moveFor = (ms: number) => {
      for (let t = 0; t < ms; t += 20) {
        now = tick(20);
        pointer.move(input(10 + now / 20, 10));
      }
    };
    pointer.itemDown(input(0, 0), entryOf(A), "loose");
    moveFor(800);
    // Resting: no moves, so no questions however long it rests.
    const rested = now;
    now = tick(5000);
    moveFor(400);
    const gaps = askedAt.slice(1).map((t, i) => t - (askedAt[i] ?? 0));
    expect(gaps.every((gap) => gap > 150)).toBe(true);
    // While moving it is asked again as soon as it may be (moves come every 20 ms).
    expect(gaps.filter((gap) => gap < 1000).every((gap) => gap <= 160)).toBe(true);
    expect(askedAt.some((t) => t > rested && t <= rested + 5000)).toBe(false);
    await pointer.up(input(60, 10));
  });

  it("over another program's window hands the items to the system's drag and drops nothing", async () => {
    const { pointer, desk, state } = setup();
    vi.mocked(desk.access.host.cursorOverForeign).mockResolvedValue(true);
    setSelection(state, [A, B]);
    pointer.itemDown(input(0, 0), entryOf(A), "loose");
    pointer.move(input(20, 0));
    await vi.waitFor(() => expect(desk.access.host.startNativeDrag).toHaveBeenCalledWith([A, B]));
    expect(state.drag).toBeNull();
    expect(state.dropTarget).toBeNull();
    await pointer.up(input(30, 0));
    expect(desk.layout.value.loose).toEqual({});
  });

  it.each([
    ["inside the window drops on the target", 400, 300, true],
    ["right of the window drops nothing", 1280, 300, false],
    ["above the window drops nothing", 400, -1, false],
  ])("released %s", async (_, x, y, dropped) => {
    const { pointer, desk, state } = setup("desk");
    pointer.itemDown(input(100, 100), entryOf(A), "loose");
    pointer.move(input(200, 200));
    expect(state.dropTarget).toBe("desk");
    await pointer.up(input(x, y));
    expect(state.drag).toBeNull();
    expect(state.dropTarget).toBeNull();
    expect(Object.keys(desk.layout.value.loose)).toEqual(dropped ? [A] : []);
  });

  it("that is cancelled drops nothing", () => {
    const { pointer, desk, state } = setup("desk");
    pointer.itemDown(input(100, 100), entryOf(A), "loose");
    pointer.move(input(200, 200));
    pointer.cancel();
    expect(state.drag).toBeNull();
    expect(desk.layout.value.loose).toEqual({});
  });
});

describe("a press on the desk", () => {
  it("opens a rubber band that selects what it covers and closes at the release", async () => {
    const disk = new ModelDisk();
    const desk = modelDesk(disk);
    const state = pointerState();
    setSelection(state, [C]);
    const pointer = createDeskPointer({
      host: desk.access.host,
      state,
      viewport: desk.access.viewport,
      dropItems: async () => {},
      reorderInFence: () => {},
      desk: () => null,
      shownPaths: () => [],
      findItem: () => undefined,
      dropTargetAt: () => null,
      tiles: () => [
        { path: A, rect: { x: 0, y: 0, w: 88, h: 92 } },
        { path: B, rect: { x: 100, y: 0, w: 88, h: 92 } },
      ],
      now: () => 0,
    });
    pointer.deskDown(input(50, 50));
    expect(state.selection.size).toBe(0);
    pointer.move(input(120, 60));
    expect([...state.selection]).toEqual([A, B]);
    pointer.move(input(60, 60));
    expect([...state.selection]).toEqual([A]);
    await pointer.up(input(60, 60));
    expect(state.marquee).toBeNull();
    expect([...state.selection]).toEqual([A]);
  });
});
