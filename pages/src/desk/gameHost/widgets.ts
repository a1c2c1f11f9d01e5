import type { FenceRecord } from "../../shared";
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
 * The compact game of a widget fence, or null while it runs expanded: a game
 * never runs twice. It plays only while the page is seen, the fence is open
 * and nothing runs full screen.
 */
export function compactGame(desk: Desk, fence: FenceRecord, locale: string): FenceGame | null {
  const { state } = desk;
  if (state.expandedWidget === fence.id) return null;
  return {
    active: state.pageVisible && !fence.rolled && !pausedForFullScreen(desk),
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

/** Whether the expanded game plays. */
export function expandedActive(desk: Desk): boolean {
  return desk.state.pageVisible && !pausedForFullScreen(desk);
}
