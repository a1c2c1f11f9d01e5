import { reactive } from "vue";
import type { FolderEntry, Point } from "../shared";
import type { DeskAccess } from "./deskAccess";
import { beyondThreshold, createForeignPoll, draggedPaths, type Drag, type Press } from "./drag";
import { dropItems, reorderInFence } from "./dropItems";
import { FENCE_PREFIX, type DropTarget } from "./dropTarget";
import {
  LOOSE,
  bandRect,
  clickWithoutDrag,
  pressDesk,
  pressTile,
  selectByBand,
  type Band,
  type Container,
  type SelectionState,
  type TileBox,
} from "./selection";

/** The pointer's part of the page state: press, drag, drop target and rubber band. */
export interface PointerState {
  press: Press | null;
  drag: Drag | null;
  dropTarget: DropTarget;
  marquee: Band | null;
}

/** What the pointer handling needs besides the shared access. */
export interface PointerDeps {
  access: DeskAccess;
  selection: SelectionState;
  /** The desk element, which captures the pointer and takes the focus. */
  desk(): HTMLElement | null;
  /** The paths of a container's items in shown order. */
  shownPaths(container: Container): readonly string[];
  findItem(path: string): FolderEntry | undefined;
  dropTargetAt(x: number, y: number, dragged: readonly string[]): DropTarget;
  /** Every drawn tile with its on-screen rectangle. */
  tiles(): TileBox[];
  now(): number;
}

/** The pointer event fields that the handling reads. */
export type PointerInput = Pick<
  PointerEvent,
  "button" | "clientX" | "clientY" | "ctrlKey" | "shiftKey" | "pointerId" | "target"
> & { stopPropagation(): void };

function modifiers(e: PointerInput) {
  return { ctrl: e.ctrlKey, shift: e.shiftKey };
}

/** The fence that holds the element, or the bare desk. */
function containerOf(target: EventTarget | null): Container {
  const element = target as Partial<Element> | null;
  const fence = typeof element?.closest === "function" ? element.closest("[data-fence]") : null;
  return fence?.getAttribute("data-fence") ?? LOOSE;
}

export function createDeskPointer(deps: PointerDeps) {
  const a = deps.access;
  const state = reactive<PointerState>({
    press: null,
    drag: null,
    dropTarget: null,
    marquee: null,
  });
  const foreignPoll = createForeignPoll(deps.now);
  // Tiles do not move under a rubber band, so their rectangles are read once
  // when it opens and compared on every move.
  let bandTiles: TileBox[] = [];

  function capture(e: PointerInput): void {
    const desk = deps.desk();
    if (!desk) return;
    desk.focus({ preventScroll: true });
    try {
      desk.setPointerCapture(e.pointerId);
    } catch {
      // A pointer that is already gone cannot be captured; its release is lost too.
    }
  }

  /** A press on a tile (the `itemDown` of every tile). */
  function itemDown(e: PointerInput, item: FolderEntry, container: Container): void {
    if (e.button !== 0) return;
    e.stopPropagation();
    const wasSelected = pressTile(
      deps.selection,
      item.path,
      container,
      modifiers(e),
      deps.shownPaths,
    );
    state.press = { sx: e.clientX, sy: e.clientY, path: item.path, container, wasSelected };
    capture(e);
  }

  /** A press that reached the desk element: the desk itself or a fence's empty body. */
  function deskDown(e: PointerInput): void {
    pressDesk(deps.selection, containerOf(e.target), e.button === 0, e.ctrlKey);
    if (e.button !== 0) return;
    state.marquee = { sx: e.clientX, sy: e.clientY, x: e.clientX, y: e.clientY };
    bandTiles = deps.tiles();
    capture(e);
  }

  async function askForeign(drag: Drag): Promise<void> {
    let foreign = false;
    try {
      foreign = await a.host.cursorOverForeign();
    } catch {
      return; // the drag simply goes on
    }
    if (!foreign || state.drag !== drag) return;
    // Another program's window is under the pointer: the system's drag
    // carries the items on from here, and the page changes nothing.
    state.drag = null;
    state.press = null;
    state.dropTarget = null;
    a.host.startNativeDrag(drag.paths).catch(() => {});
  }

  function move(e: PointerInput): void {
    const x = e.clientX;
    const y = e.clientY;
    if (state.marquee) {
      state.marquee.x = x;
      state.marquee.y = y;
      selectByBand(deps.selection.selection, bandTiles, bandRect(state.marquee), e.ctrlKey);
      return;
    }
    const press = state.press;
    if (press && !state.drag) {
      if (!beyondThreshold(press, x, y)) return;
      const paths = draggedPaths(deps.selection.selection, press.path);
      const items = paths
        .map((p) => deps.findItem(p))
        .filter((i): i is FolderEntry => i !== undefined);
      state.drag = { paths, items, x, y, from: press.container };
    }
    const drag = state.drag;
    if (!drag) return;
    drag.x = x;
    drag.y = y;
    state.dropTarget = deps.dropTargetAt(x, y, drag.paths);
    if (foreignPoll.due()) void askForeign(drag);
  }

  /** The release of the captured pointer. Answers the drop under way, if any. */
  function up(e: PointerInput): Promise<void> {
    let drop: Promise<void> = Promise.resolve();
    if (state.marquee) {
      state.marquee = null;
      bandTiles = [];
    } else if (state.drag) {
      const { paths, from } = state.drag;
      const x = e.clientX;
      const y = e.clientY;
      const { w, h } = a.viewport();
      const target = x >= 0 && x < w && y >= 0 && y < h ? deps.dropTargetAt(x, y, paths) : null;
      state.drag = null;
      state.dropTarget = null;
      const point: Point = { x, y };
      if (target === FENCE_PREFIX + from) reorderInFence(a, from, paths, point);
      else if (target !== null) drop = dropItems(a, target, paths, from, point);
    } else if (state.press) {
      clickWithoutDrag(deps.selection, state.press.path, state.press.wasSelected, modifiers(e));
    }
    state.press = null;
    return drop;
  }

  /**
   * A pointer taken away mid-gesture (the system's drag, a grab elsewhere):
   * the band closes as it is; a drag ends without dropping anything, since a
   * cancelled gesture is no decision to move files.
   */
  function cancel(): void {
    state.marquee = null;
    bandTiles = [];
    state.drag = null;
    state.dropTarget = null;
    state.press = null;
  }

  return { state, itemDown, deskDown, move, up, cancel };
}

export type DeskPointer = ReturnType<typeof createDeskPointer>;
