import { ref, type Ref } from "vue";
import type { FenceRecord, Rect } from "../../shared";
import type { DeskContext } from "../state/deskContext";
import { passedThreshold, proposedRect, type FenceMode, type ResizeEdge } from "./fenceGeometry";

interface Press {
  pointerId: number;
  x: number;
  y: number;
  start: Rect;
  mode: FenceMode;
  edge: ResizeEdge;
  passed: boolean;
}

export interface FenceDrag {
  /** The rectangle shown while a move or resize is under way, else null. */
  live: Ref<Rect | null>;
  /** A press on the header or a grip is held. */
  pressing: Ref<boolean>;
  /** Starts a move (header) or a resize (grip) with a primary-button press. */
  start(event: PointerEvent, mode: FenceMode, shown: Rect, edge?: ResizeEdge): void;
  move(event: PointerEvent): void;
  end(event: PointerEvent): void;
}

/**
 * Moving and resizing one fence. The pressed element takes the pointer, so
 * the move follows it anywhere; nothing changes until the pointer has
 * travelled 3 px, and only the release stores the rectangle.
 */
export function useFenceDrag(fence: () => FenceRecord, ctx: DeskContext): FenceDrag {
  const live = ref<Rect | null>(null);
  const pressing = ref(false);
  let press: Press | null = null;

  function start(event: PointerEvent, mode: FenceMode, shown: Rect, edge: ResizeEdge = "se"): void {
    if (event.button !== 0) return;
    event.preventDefault();
    event.stopPropagation();
    const target = event.currentTarget as Element | null;
    try {
      target?.setPointerCapture?.(event.pointerId);
    } catch {
      // A pointer the browser no longer knows cannot be captured; the press
      // still works while the pointer stays over the element.
    }
    press = {
      pointerId: event.pointerId,
      x: event.clientX,
      y: event.clientY,
      start: { ...shown },
      mode,
      edge,
      passed: false,
    };
    pressing.value = true;
  }

  function move(event: PointerEvent): void {
    if (!press || event.pointerId !== press.pointerId) return;
    const dx = event.clientX - press.x;
    const dy = event.clientY - press.y;
    if (!press.passed && !passedThreshold(dx, dy)) return;
    press.passed = true;
    const proposal = proposedRect(press.start, dx, dy, press.mode, press.edge);
    live.value = ctx.fenceRect(fence(), proposal, false, press.mode);
  }

  function end(event: PointerEvent): void {
    if (!press || event.pointerId !== press.pointerId) return;
    const { passed, mode } = press;
    press = null;
    pressing.value = false;
    const rect = live.value;
    live.value = null;
    if (passed && rect) ctx.fenceRect(fence(), rect, true, mode);
  }

  return { live, pressing, start, move, end };
}
