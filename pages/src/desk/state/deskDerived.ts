import { computed, type ComputedRef } from "vue";
import {
  isLightTheme,
  themeStyle,
  TILE_CELL,
  type FenceRecord,
  type FolderEntry,
  type IconSize,
  type Size,
} from "../../shared";
import type { DeskState } from "./deskState";
import { desktopByPath, fenceItems, groupedPaths } from "../fences/fenceItems";
import { looseLayout, type LooseLayout, type LooseTile } from "../tiles/looseTiles";
import { fencesShownHere, type Monitor } from "../tiles/visibility";
import { fencesToDraw } from "../fences/drawnFences";

/** The values the desk page derives from its state; each follows it at once. */
export interface DeskDerived {
  /** The window, its folders and both documents are known: the desk may be drawn. */
  ready: ComputedRef<boolean>;
  /** This window's monitor index, the number of monitors and whether it is the primary. */
  monitor: ComputedRef<Monitor>;
  light: ComputedRef<boolean>;
  /** The theme's CSS variables, for the desk and every overlay. */
  themeVars: ComputedRef<string>;
  iconSize: ComputedRef<IconSize>;
  cell: ComputedRef<Size>;
  fencesHere: ComputedRef<FenceRecord[]>;
  /**
   * The fences of `fencesHere` that this window builds: all of them, unless a
   * layout holds more than a screen can (see fences/drawnFences.ts). Only
   * these are drawn, listed, searched and acted on.
   */
  fencesDrawn: ComputedRef<readonly FenceRecord[]>;
  desktopByPath: ComputedRef<Map<string, FolderEntry>>;
  groupedPaths: ComputedRef<Set<string>>;
  /** What each fence of the layout shows, by fence id. */
  fenceItemsById: ComputedRef<Map<string, FolderEntry[]>>;
  looseTiles: ComputedRef<LooseTile[]>;
  /** The loose tiles with the overflow well, as they are drawn. */
  looseLayout: ComputedRef<LooseLayout>;
}

function validIconSize(size: unknown): IconSize {
  return size === "small" || size === "large" ? size : "medium";
}

function sameItems(a: readonly FolderEntry[], b: readonly FolderEntry[]): boolean {
  return a.length === b.length && a.every((item, i) => item === b[i]);
}

export function createDeskDerived(state: DeskState): DeskDerived {
  const ready = computed(
    () =>
      state.deskDescription !== null &&
      state.knownFolders !== null &&
      state.settings.ready &&
      state.layout.ready,
  );
  // Until the host describes the window, it counts as the only and primary one.
  const monitor = computed<Monitor>(() => {
    const d = state.deskDescription;
    return d
      ? { index: d.index, count: d.count, primary: d.primary }
      : { index: 0, count: 1, primary: true };
  });
  const light = computed(() => isLightTheme(state.settings.value, state.systemState));
  const themeVars = computed(() => themeStyle(state.settings.value, state.systemState));
  const iconSize = computed(() => validIconSize(state.settings.value.iconSize));
  const cell = computed<Size>(() => ({ ...TILE_CELL[iconSize.value] }));
  const fencesHere = computed(() => fencesShownHere(state.layout.value.fences, monitor.value));
  const fencesDrawn = computed(() => fencesToDraw(fencesHere.value, state.viewport));
  const byPath = computed(() => desktopByPath(state.desktopItems));
  const grouped = computed(() => groupedPaths(state.layout.value.fences, byPath.value));
  // A fence whose items are the same keeps its list, so that a change of one
  // fence (a portal's listing arriving, say) draws that fence again and not
  // every fence of the desk.
  let lastItems = new Map<string, FolderEntry[]>();
  const fenceItemsById = computed(() => {
    const items = new Map<string, FolderEntry[]>();
    for (const fence of state.layout.value.fences) {
      const fresh = fenceItems(fence, byPath.value, state.portalStates[fence.id]);
      const last = lastItems.get(fence.id);
      items.set(fence.id, last && sameItems(last, fresh) ? last : fresh);
    }
    lastItems = items;
    return items;
  });
  const layout = computed(() =>
    looseLayout({
      items: state.desktopItems,
      grouped: grouped.value,
      loose: state.layout.value.loose,
      here: monitor.value,
      fences: fencesHere.value,
      viewport: state.viewport,
      cell: cell.value,
    }),
  );
  return {
    ready,
    monitor,
    light,
    themeVars,
    iconSize,
    cell,
    fencesHere,
    fencesDrawn,
    desktopByPath: byPath,
    groupedPaths: grouped,
    fenceItemsById,
    looseTiles: computed(() => layout.value.tiles),
    looseLayout: layout,
  };
}
