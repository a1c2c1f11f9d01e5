import { markRaw, reactive } from "vue";
import {
  createDocStore,
  normalizeLayout,
  normalizeSettings,
  portalsRepaired,
  type DeskInfo,
  type DocStore,
  type FolderEntry,
  type KnownFolders,
  type LayoutDoc,
  type Locale,
  type SettingsDoc,
  type DeskCover,
  type SystemState,
} from "../../shared";
import type { UndoEntry } from "./undoEntry";

// Every piece of the desk page's state, in one reactive record. The derived
// values are in deskDerived.ts; what changes the state is in the modules
// named for each concern.

/** What one listing of a portal fence's folder gave. */
export interface PortalState {
  /** The folder that was listed. */
  dir: string;
  items: FolderEntry[];
  /** The listing failed: the folder is gone or is no folder. */
  missing: boolean;
}

/** The window's inner size in CSS pixels. */
export interface Viewport {
  w: number;
  h: number;
}

/** A primary-button press on a tile that may become a drag. */
export interface TilePress {
  sx: number;
  sy: number;
  item: FolderEntry;
  container: string;
  wasSelected: boolean;
}

/** An internal drag of tiles under way. */
export interface TileDrag {
  paths: string[];
  items: FolderEntry[];
  x: number;
  y: number;
  from: string;
}

/** The rubber band of a marquee selection. */
export interface Marquee {
  sx: number;
  sy: number;
  x: number;
  y: number;
}

export type { UndoEntry };

export interface Toast {
  id: number;
  text: string;
  undo: boolean;
}

/** A file action's progress as shown: its count, with a Cancel button. */
export interface ProgressNotice {
  id: number;
  text: string;
}

/** One entry of a page menu: a separator, a row of colour swatches or an item. */
export type MenuEntry =
  | { separator: true }
  | {
      swatches: { hue: number; color: string; active: boolean; action: () => void }[];
    }
  | {
      label: string;
      icon?: string;
      hint?: string;
      checked?: boolean;
      disabled?: boolean;
      danger?: boolean;
      children?: MenuEntry[];
      action?: () => void;
    };

export interface OpenMenu {
  x: number;
  y: number;
  entries: MenuEntry[];
}

export interface OpenPrompt {
  title: string;
  hint: string;
  value: string;
  ok: (text: string) => void;
}

export interface DeskState {
  // The window, the host's answers and the documents.
  deskDescription: DeskInfo | null;
  knownFolders: KnownFolders | null;
  systemState: SystemState;
  /** What keeps the window from being seen, as the host last said. */
  deskCover: DeskCover;
  systemLocale: Locale;
  readonly settings: DocStore<SettingsDoc>;
  readonly layout: DocStore<LayoutDoc>;
  desktopItems: FolderEntry[];
  /**
   * The first desktop listing has been answered, with the items or with a
   * failure: the desk's layers are built once, with the items, instead of
   * first without them and again when they come.
   */
  desktopAnswered: boolean;
  /** By fence id. */
  portalStates: Record<string, PortalState>;
  viewport: Viewport;
  pageVisible: boolean;
  expandedWidget: string | null;
  titleEditFence: string | null;

  // Selection, drag and drop, undo and notices.
  /** Item paths in the order they were added. */
  selection: Set<string>;
  shiftAnchor: { container: string; path: string } | null;
  press: TilePress | null;
  drag: TileDrag | null;
  dropTarget: string | null;
  marquee: Marquee | null;
  activeContainer: string;
  /** Oldest first. */
  undoStack: UndoEntry[];
  /** Oldest first. */
  toasts: Toast[];
  /** File actions that have lasted over a second, oldest first. */
  progress: ProgressNotice[];
  lastForeignPoll: number;

  // Menus, palette, prompt and rename.
  menu: OpenMenu | null;
  paletteOpen: boolean;
  prompt: OpenPrompt | null;
  renamingPath: string | null;
  /** The container of the one tile of `renamingPath` that shows the rename box. */
  renamingIn: string | null;

  // Display layouts, sweeps and updates.
  updateShown: boolean;
  agedSweepStarted: boolean;
}

/** The state as a page starts; the two document stores send their first reads at once. */
export function createDeskState(): DeskState {
  // Settings first, then the layout: each store asks the host as it is made.
  const settings = markRaw(createDocStore("settings", normalizeSettings));
  const layout = markRaw(createDocStore("layout", normalizeLayout, portalsRepaired));
  return reactive<DeskState>({
    deskDescription: null,
    knownFolders: null,
    systemState: { accent: null, light: false, busy: false, low_power: false },
    deskCover: { covered: [], screen_off: false },
    systemLocale: "sv",
    settings,
    layout,
    desktopItems: [],
    desktopAnswered: false,
    portalStates: {},
    viewport: { w: 1280, h: 720 },
    pageVisible: true,
    expandedWidget: null,
    titleEditFence: null,

    selection: new Set(),
    shiftAnchor: null,
    press: null,
    drag: null,
    dropTarget: null,
    marquee: null,
    activeContainer: "loose",
    undoStack: [],
    toasts: [],
    progress: [],
    lastForeignPoll: 0,

    menu: null,
    paletteOpen: false,
    prompt: null,
    renamingPath: null,
    renamingIn: null,

    updateShown: false,
    agedSweepStarted: false,
  }) as DeskState;
}
