import { newFenceId, type FenceRecord, type Point, type Rect } from "../../shared";
import type { Desk, FenceChange } from "../state/deskOps";
import {
  defaultFenceSize,
  newFencePosition,
  occupiedRect,
  placeFenceRect,
  type FenceMode,
} from "./fenceGeometry";

/** Creating fences and changing them: geometry, roll, title. */
export function createFenceOps({ state, view, ops }: Desk) {
  function updateFence(id: string, change: FenceChange, undoable: boolean = true): void {
    if (!state.layout.value.fences.some((fence) => fence.id === id)) return;
    const before = state.layout.snapshot();
    state.layout.update((layout) => {
      const fence = layout.fences.find((f) => f.id === id);
      if (!fence) return;
      if (typeof change === "function") change(fence);
      else Object.assign(fence, change);
    });
    if (undoable) ops.pushUndo({ kind: "layout", before });
  }

  function fenceRect(fence: FenceRecord, rect: Rect, commit: boolean, mode: FenceMode): Rect {
    const others = view.fencesHere.value.filter((f) => f.id !== fence.id).map(occupiedRect);
    const placed = placeFenceRect(rect, mode, state.viewport, state.settings.value.snap, others);
    if (commit) {
      const { x, y, w, h } = placed;
      updateFence(fence.id, { x, y, w, h });
    }
    return placed;
  }

  function toggleRoll(fence: FenceRecord): void {
    updateFence(fence.id, (f) => (f.rolled = !f.rolled), false);
  }

  function fenceRename(fence: FenceRecord, text: string): void {
    if (state.titleEditFence !== fence.id) return;
    state.titleEditFence = null;
    const title = text.trim();
    if (title !== "" && title !== fence.title) updateFence(fence.id, { title });
  }

  function createFence(props: Partial<FenceRecord>, point?: Point): FenceRecord {
    const size = defaultFenceSize(props.widget);
    const w = props.w ?? size.w;
    const h = props.h ?? size.h;
    const occupied = view.fencesHere.value.map(occupiedRect);
    const { x, y } = newFencePosition({ w, h }, point, state.viewport, occupied);
    const record: FenceRecord = {
      id: newFenceId(),
      kind: "group",
      title: "",
      monitor: view.monitor.value.index,
      x,
      y,
      w,
      h,
      rolled: false,
      hue: -1,
      iconSize: "auto",
      sort: "manual",
      items: [],
      ...props,
    };
    const before = state.layout.snapshot();
    state.layout.update((layout) => {
      layout.fences.push(record);
    });
    ops.pushUndo({ kind: "layout", before });
    return record;
  }

  return { updateFence, fenceRect, toggleRoll, fenceRename, createFence };
}
