import type { InjectionKey } from "vue";
import type { FenceRecord, FolderEntry, Rect } from "../../shared";
import type { Desk } from "../state/deskOps";
import type { FenceMode } from "../fences/fenceGeometry";

/**
 * What the desk page hands down to every tile and fence: readings of the
 * page's state and the operations their events call. Members that belong to
 * a later feature (selection and drag, menus, rename) start as harmless
 * defaults, which that feature's module replaces.
 */
export interface DeskContext {
  isSelected(path: string): boolean;
  readonly renamingPath: string | null;
  readonly renamingIn: string | null;
  readonly dropTarget: string | null;
  /** The window's device pixel ratio, 1 when it reports none. */
  readonly dpr: number;
  readonly light: boolean;
  readonly labelShadow: boolean;
  itemDown(event: PointerEvent, item: FolderEntry, container: string): void;
  itemActivate(item: FolderEntry, container: string): void;
  itemMenu(event: MouseEvent, item: FolderEntry, container: string): void;
  renameCommit(item: FolderEntry, text: string): void;
  renameCancel(): void;
  /** The tile's rename box went away with its tile, unanswered. */
  renameGone(item: FolderEntry, container: string): void;
  fenceMenu(event: MouseEvent, fence: FenceRecord): void;
  fenceBodyMenu(event: MouseEvent, fence: FenceRecord): void;
  fenceRect(fence: FenceRecord, rect: Rect, commit: boolean, mode: FenceMode): Rect;
  fenceToggleRoll(fence: FenceRecord): void;
  fenceRename(fence: FenceRecord, text: string): void;
  portalUp(fence: FenceRecord): void;
}

export const DESK_CONTEXT: InjectionKey<DeskContext> = Symbol("desk context");

function devicePixelRatio(): number {
  const ratio = typeof window === "undefined" ? 0 : window.devicePixelRatio;
  return Number.isFinite(ratio) && ratio > 0 ? ratio : 1;
}

export function createDeskContext({ state, view, ops }: Desk): DeskContext {
  return {
    isSelected: (path) => state.selection.has(path),
    get renamingPath() {
      return state.renamingPath;
    },
    get renamingIn() {
      return state.renamingIn;
    },
    get dropTarget() {
      return state.dropTarget;
    },
    get dpr() {
      return devicePixelRatio();
    },
    get light() {
      return view.light.value;
    },
    get labelShadow() {
      return Boolean(state.settings.value.labelShadow);
    },
    itemDown: () => {},
    itemActivate: (item, container) => ops.activateItem(item, container),
    itemMenu: () => {},
    renameCommit: () => {
      state.renamingPath = null;
    },
    renameCancel: () => {
      state.renamingPath = null;
    },
    renameGone: () => {
      state.renamingPath = null;
    },
    fenceMenu: () => {},
    fenceBodyMenu: () => {},
    fenceRect: (fence, rect, commit, mode) => ops.fenceRect(fence, rect, commit, mode),
    fenceToggleRoll: (fence) => ops.toggleRoll(fence),
    fenceRename: (fence, text) => ops.fenceRename(fence, text),
    portalUp: (fence) => ops.portalUp(fence),
  };
}
