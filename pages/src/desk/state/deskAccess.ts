import type {
  DocStore,
  FenceRecord,
  FolderEntry,
  HostApi,
  KnownFolders,
  LayoutDoc,
  Point,
  Size,
} from "../../shared";
import type { Notices } from "../notices/notices";
import type { UndoEntry } from "./deskState";

/** The host commands that selection, drops, file actions and undo use. */
export type FileHost = Pick<
  HostApi,
  | "move"
  | "trash"
  | "rename"
  | "renameLauncher"
  | "clipboardCopy"
  | "clipboardFiles"
  | "clipboardPaste"
  | "cursorOverForeign"
  | "startNativeDrag"
>;

/**
 * What the interaction modules read from the desk page and ask of it. The
 * page builds one from its state; tests build one over a model.
 */
export interface DeskAccess {
  host: FileHost;
  layout: DocStore<LayoutDoc>;
  knownFolders(): KnownFolders | null;
  /** This window's monitor index. */
  index(): number;
  viewport(): Size;
  /** The tile cell of the icon size setting. */
  cell(): Size;
  /** The fence of that id in the layout, on any monitor. */
  fence(id: string): FenceRecord | undefined;
  /** The folder that a portal fence's listing shows; null before it was listed. */
  portalDir(id: string): string | null;
  /** The items a fence shows, in shown order. */
  fenceItems(id: string): readonly FolderEntry[];
  /** The path of the tile drawn under a point, or null. */
  tileAt(point: Point): string | null;
  /** The desktop's items as last listed. */
  desktopItems(): readonly FolderEntry[];
  reloadDesktop(): Promise<void>;
  /**
   * Items that the host has just taken off the desktop (to the Recycle Bin,
   * or moved into a folder) leave the listing at once: once the layout has
   * let go of their places they would otherwise show up in the loose grid
   * until the folder's change is heard and the desktop is listed again.
   */
  leftDesktop(paths: readonly string[]): void;
  pushUndo(entry: UndoEntry): void;
  notices: Notices;
}
