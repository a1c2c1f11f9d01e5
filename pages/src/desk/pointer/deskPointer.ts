import type { FolderEntry, Point, Size } from "../../shared";
import type { FileHost } from "../state/deskAccess";
import type { DeskState } from "../state/deskState";
import { beyondThreshold, draggedPaths, foreignPollDue, type Drag } from "./drag";
import { FENCE_PREFIX, type DropTarget } from "./dropTarget";
import {
  LOOSE,
  bandRect,
  clickWithoutDrag,
  pressDesk,
  pressTile,
  selectByBand,
  type Container,
  type SelectionState,
  type TileBox,
} from "./selection";

/** The pointer's part of the page state: press, drag, drop target, rubber band and selection. */
export type PointerState = Pick<
  DeskState,
  "press" | "drag" | "dropTarget" | "marquee" | "lastForeignPoll"
> &
  SelectionState;

/** What the pointer handling needs besides the shared access. */
export interface PointerDeps {
  host: Pick<FileHost, "cursorOverForeign" | "startNativeDrag">;
  state: PointerState;
  viewport(): Size;
  dropItems(target: DropTarget, paths: string[], from: string, point: Point): Promise<void>;
  reorderInFence(fenceId: string, paths: string[], point: Point): void;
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
  const { host, state } = deps;
  // Tiles do not move under a rubber band, so their rectangles are read once
  // when it opens and compared on every move.
  let bandTiles: TileBox[] = [];

  function capture(e: PointerInput): void {
    try {
      deps.desk()?.setPointerCapture(e.pointerId);
    } catch {
      // A pointer that is already gone cannot be captured; its release is lost too.
    }
  }

  function focus(): void {
    deps.desk()?.focus({ preventScroll: true });
  }

  /** A press on a tile (the `itemDown` of every tile). */
  function itemDown(e: PointerInput, item: FolderEntry, container: Container): void {
    if (e.button !== 0) return;
    e.stopPropagation();
    const wasSelected = pressTile(state, item.path, container, modifiers(e), deps.shownPaths);
    state.press = { sx: e.clientX, sy: e.clientY, item, container, wasSelected };
    // The pointer is captured once a drag starts: until then the moves and
    // the release reach the desk from the tile itself, and a double click
    // still reaches the tile.
    focus();
  }

  /** A press that reached the desk element: the desk itself or a fence's empty body. */
  function deskDown(e: PointerInput): void {
    pressDesk(state, containerOf(e.target), e.button === 0, e.ctrlKey);
    if (e.button !== 0) return;
    state.marquee = { sx: e.clientX, sy: e.clientY, x: e.clientX, y: e.clientY };
    bandTiles = deps.tiles();
    focus();
    capture(e);
  }

  async function askForeign(drag: Drag): Promise<void> {
    let foreign = false;
    try {
      foreign = await host.cursorOverForeign();
    } catch {
      return; // the drag simply goes on
    }
    if (!foreign || state.drag !== drag) return;
    // Another program's window is under the pointer: the system's drag
    // carries the items on from here, and the page changes nothing.
    state.drag = null;
    state.press = null;
    state.dropTarget = null;
    host.startNativeDrag(drag.paths).catch(() => {});
  }

  function move(e: PointerInput): void {
    const x = e.clientX;
    const y = e.clientY;
    if (state.marquee) {
      state.marquee.x = x;
      state.marquee.y = y;
      selectByBand(state.selection, bandTiles, bandRect(state.marquee), e.ctrlKey);
      return;
    }
    const press = state.press;
    if (press && !state.drag) {
      if (!beyondThreshold(press, x, y)) return;
      const paths = draggedPaths(state.selection, press.item.path);
      const items = paths
        .map((p) => deps.findItem(p))
        .filter((i): i is FolderEntry => i !== undefined);
      state.drag = { paths, items, x, y, from: press.container };
      capture(e);
    }
    const drag = state.drag;
    if (!drag) return;
    drag.x = x;
    drag.y = y;
    state.dropTarget = deps.dropTargetAt(x, y, drag.paths);
    if (foreignPollDue(state, deps.now())) void askForeign(drag);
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
      const { w, h } = deps.viewport();
      const target = x >= 0 && x < w && y >= 0 && y < h ? deps.dropTargetAt(x, y, paths) : null;
      state.drag = null;
      state.dropTarget = null;
      const point: Point = { x, y };
      if (target === FENCE_PREFIX + from) deps.reorderInFence(from, paths, point);
      else if (target !== null) drop = deps.dropItems(target, paths, from, point);
    } else if (state.press) {
      const { item, wasSelected } = state.press;
      clickWithoutDrag(state, item.path, wasSelected, modifiers(e));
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

  return { itemDown, deskDown, move, up, cancel };
}

export type DeskPointer = ReturnType<typeof createDeskPointer>;
