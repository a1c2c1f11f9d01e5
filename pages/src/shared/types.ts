// Records that the host builds and sends to the pages. Field names are the
// host's JSON keys, so they are kept exactly, snake case included.
import type { Rect } from "./geometry";

/** One item of a folder listing. */
export interface FolderEntry {
  /** Full path; for a shell-namespace item "::" followed by its identifier. */
  path: string;
  /** The text shown under the icon. */
  label: string;
  /** The file name with its extension; a shell item's display name. */
  name: string;
  /** Lower-case extension without the dot; "" for folders and names without one. */
  ext: string;
  is_dir: boolean;
  /** Size in bytes; 0 for folders. */
  size: number;
  /** Time of the last write in ms since 1970; 0 when unknown. */
  modified: number;
  /** A shell-namespace item rather than a file or folder. */
  virt: boolean;
  /** Listed from the shared (all users') desktop folder. */
  public: boolean;
}

/**
 * How a desk window's web view draws, and the desktop picture under the
 * window: sharp, and blurred as the fences' glass shows it (addresses on
 * our origin; null while the desktop publishes no picture).
 */
export interface DeskBackdrop {
  mode: "composited" | "direct";
  /** False where a page that is not opaque would still be drawn directly: nothing shows through it. */
  see_through: boolean;
  picture: string | null;
  glass: string | null;
}

/** The monitor of a desk window and the arrangement of all displays. */
export interface DeskInfo {
  index: number;
  name: string;
  scale: number;
  width: number;
  height: number;
  primary: boolean;
  count: number;
  /** The display-arrangement key; "" when the monitors cannot be listed. */
  setup: string;
}

/** The user's known folders; "" for one that cannot be found. */
export interface KnownFolders {
  desktop: string;
  public_desktop: string;
  downloads: string;
  documents: string;
  pictures: string;
  home: string;
}

/** Appearance and activity of the system, as the host last read them. */
/**
 * What keeps a desk window from being seen: the parts of it (in its CSS
 * pixels) that other windows lie over, and a screen that shows nothing.
 */
export interface DeskCover {
  covered: Rect[];
  screen_off: boolean;
}

export interface SystemState {
  /** The system accent colour as "#rrggbb", or null when there is none. */
  accent: string | null;
  light: boolean;
  busy: boolean;
  low_power: boolean;
}

/** One result of a move or paste. */
export interface MovedItem {
  from: string;
  to: string;
  /** The source was copied and stays in place. */
  copied: boolean;
}

/** The files on the clipboard, and whether they were cut (a paste moves them) or copied. */
export interface ClipboardFiles {
  cut: boolean;
  paths: string[];
}

/** Payload of "doc-changed". */
export interface DocChange {
  name: string;
  value: unknown;
  /** Label of the window whose write caused the change. */
  origin: string;
}
