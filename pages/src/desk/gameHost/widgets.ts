import { rectHidden, type FenceRecord, type Rect } from "../../shared";
import type { Desk } from "../state/deskOps";

/** The compact game of a widget fence, as the page runs it. */
export interface FenceGame {
  active: boolean;
  locale: string;
  lowPower: boolean;
  onexpand: () => void;
}

/** Whether games pause because another program runs full screen. */
function pausedForFullScreen({ state }: Desk): boolean {
  return Boolean(state.settings.value.pauseFullscreen) && state.systemState.busy;
}

/**
 * Whether nobody can see this part of the window: the screen shows nothing,
 * or other windows lie over all of it.
 */
function unseen({ state }: Desk, rect: Rect): boolean {
  return state.deskCover.screen_off || rectHidden(rect, state.deskCover.covered);
}

/**
 * The compact game of a widget fence, or null while it runs expanded: a game
 * never runs twice. It plays only while the page and the fence can be seen,
 * the fence is open and nothing runs full screen.
 */
export function compactGame(desk: Desk, fence: FenceRecord, locale: string): FenceGame | null {
  const { state } = desk;
  if (state.expandedWidget === fence.id) return null;
  return {
    active:
      state.pageVisible && !fence.rolled && !pausedForFullScreen(desk) && !unseen(desk, fence),
    locale,
    lowPower: state.systemState.low_power,
    // One game at a time: the overlay is modal.
    onexpand: () => {
      if (expandedFence(desk) === undefined) state.expandedWidget = fence.id;
    },
  };
}

/** The widget fence whose game runs over the whole window, if any. */
export function expandedFence({ state }: Desk): FenceRecord | undefined {
  const id = state.expandedWidget;
  if (id === null) return undefined;
  return state.layout.value.fences.find((fence) => fence.id === id && fence.widget !== undefined);
}

/** Whether the expanded game, which fills the window, plays. */
export function expandedActive(desk: Desk): boolean {
  const { w, h } = desk.state.viewport;
  return (
    desk.state.pageVisible && !pausedForFullScreen(desk) && !unseen(desk, { x: 0, y: 0, w, h })
  );
}
