import { invoke } from "../platform";
import type { Partly } from "./batches";
import type {
  ClipboardFiles,
  DeskBackdrop,
  DeskCover,
  DeskInfo,
  FolderEntry,
  KnownFolders,
  MovedItem,
  SystemState,
} from "./types";

// One wrapper per host command: page code never names a command itself. The
// wrappers pass the host's answer through untouched and fail with its error
// text; checking arguments is the host's job.

export const hostApi = {
  deskInfo: (): Promise<DeskInfo | null> => invoke("desk_info", {}),

  osLocale: (): Promise<string> => invoke("os_locale", {}),

  setTrayLocale: (locale: string): Promise<null> => invoke("set_tray_locale", { locale }),

  openSettings: (): Promise<null> => invoke("open_settings", {}),

  setWindowsIconsHidden: (hidden: boolean): Promise<null> =>
    invoke("set_windows_icons_hidden", { hidden }),

  docGet: (name: string): Promise<unknown> => invoke("doc_get", { name }),

  docSet: (name: string, value: unknown, broadcast: boolean = true): Promise<boolean> =>
    invoke("doc_set", { name, value, broadcast }),

  folders: (): Promise<KnownFolders> => invoke("get_folders", {}),

  /**
   * Fails with the system's error text ("… (os error N)") when the Desktop
   * folder is there but cannot be read (no descriptor left, say): a failed
   * listing never comes back as an empty desktop.
   */
  listDesktop: (): Promise<FolderEntry[]> => invoke("list_desktop", {}),

  /**
   * With a portal's `root`, the host lists the folder only when it lies in
   * that root as the file system resolves both; otherwise it fails with
   * "outside-root", as it does for a folder written with ".." when no root
   * is given. A folder that is not there fails with "not-a-folder", one that
   * cannot be read with the system's error text ("… (os error N)").
   */
  listFolder: (path: string, root?: string): Promise<FolderEntry[]> =>
    invoke("list_folder", { path, ...optional("root", root) }),

  /** With a portal's `root`, folders outside it are not watched. */
  watch: (paths: readonly string[], root?: string): Promise<null> =>
    invoke("watch_set", { paths, ...optional("root", root) }),

  rename: (path: string, newName: string): Promise<string> =>
    invoke("rename_item", { path, newName }),

  /** A launcher keeps its file and shows `name`; answers its path. */
  renameLauncher: (path: string, name: string): Promise<string> =>
    invoke("rename_launcher", { path, name }),

  // Moves and the Trash answer what they did before an item failed, with
  // the failure: a page sends many items at once and still knows each one's
  // outcome.
  move: (
    paths: readonly string[],
    destDir: string,
    exactName?: readonly string[],
  ): Promise<Partly<MovedItem>> =>
    invoke("move_items", { paths, destDir, ...optional("exactName", exactName), partly: true }),

  trash: (paths: readonly string[]): Promise<Partly<string>> =>
    invoke("trash_items", { paths, partly: true }),

  clipboardCopy: (paths: readonly string[], cut: boolean): Promise<boolean> =>
    invoke("clipboard_copy", { paths, cut }),

  /** The files a paste would take, in the clipboard's order; none when it holds no files. */
  clipboardFiles: (): Promise<ClipboardFiles> => invoke("clipboard_files", {}),

  /**
   * Pastes `paths`, some of the clipboard's files, into the folder: moved
   * after a cut, copied after a copy. Like a move it answers what it did
   * before an item failed; a path the clipboard no longer holds fails the
   * call before anything is done ("not-on-clipboard").
   */
  clipboardPaste: (destDir: string, paths: readonly string[]): Promise<Partly<MovedItem>> =>
    invoke("clipboard_paste", { destDir, paths }),

  createFolder: (dir: string, name: string): Promise<string> =>
    invoke("create_folder", { dir, name }),

  open: (path: string, verb?: string): Promise<boolean> =>
    invoke("open_item", { path, ...optional("verb", verb) }),

  shellMenu: (
    paths: readonly string[],
    x: number,
    y: number,
    backgroundOf?: string,
    extended: boolean = false,
  ): Promise<string | null> =>
    invoke("shell_menu", { paths, x, y, ...optional("backgroundOf", backgroundOf), extended }),

  system: (): Promise<SystemState> => invoke("get_system", {}),

  cursorOverForeign: (): Promise<boolean> => invoke("cursor_over_foreign", {}),

  startNativeDrag: (paths: readonly string[]): Promise<null> =>
    invoke("start_native_drag", { paths }),

  windowsIconsHidden: (): Promise<boolean> => invoke("windows_icons_hidden", {}),

  deskBackdrop: (): Promise<DeskBackdrop> => invoke("desk_backdrop", {}),
  deskCover: (): Promise<DeskCover> => invoke("desk_cover", {}),

  setDeskOpaque: (opaque: boolean): Promise<null> => invoke("set_desk_opaque", { opaque }),
};

export type HostApi = typeof hostApi;

// An optional argument the caller leaves out is not sent at all, so the host
// sees it as absent rather than as a value.
function optional<K extends string, V>(key: K, value: V | undefined): { [P in K]?: V } {
  return value === undefined ? {} : ({ [key]: value } as { [P in K]?: V });
}
