// A model of folders, the Recycle Bin and the clipboard behind the host's
// file commands, with the host's own rules (never replace, numbered free
// names, a copy onto another device, a batch that stops at its first failure
// and reports what it did before), and a desk over it for the interaction
// modules.
import { vi } from "vitest";
import {
  normalizeLayout,
  type DocStore,
  type FenceRecord,
  type FolderEntry,
  type KnownFolders,
  type LayoutDoc,
  type MovedItem,
  type Partly,
  type Point,
} from "../../shared";
import { plainCopy } from "../../shared/json";
import type { DeskAccess, FileHost } from "../state/deskAccess";
import { withoutPaths } from "../files/layoutEdits";
import { errorText, type Notices } from "../notices/notices";
import type { UndoEntry } from "../state/deskState";
import { pushUndo } from "../files/undo";

export const DESKTOP = "/home/ada/Desktop";
/** Paths under this folder lie on another device. */
export const OTHER_DEVICE = "/mnt/stick";

/** One file or folder of the model; `id` stays with it through moves, a copy gets a new one. */
export interface ModelItem {
  id: number;
  dir: boolean;
  /** The id of the item this one was copied from. */
  copyOf?: number;
}

function parentOf(path: string): string {
  return path.slice(0, path.lastIndexOf("/"));
}
function nameOf(path: string): string {
  return path.slice(path.lastIndexOf("/") + 1);
}
function deviceOf(path: string): number {
  return path === OTHER_DEVICE || path.startsWith(OTHER_DEVICE + "/") ? 2 : 1;
}
function within(path: string, folder: string): boolean {
  return path === folder || path.startsWith(folder + "/");
}

/** Thrown where the model host is told to fail. */
export const INJECTED = "Input/output error (os error 5)";

export class ModelDisk {
  items = new Map<string, ModelItem>();
  trash = new Map<number, { path: string; item: ModelItem }>();
  clipboard: { paths: string[]; cut: boolean } | null = null;
  /** Decides, before each single step of a host command, whether it fails. */
  failNext: () => boolean = () => false;
  nextId = 1;
  /** How many move, Trash and paste commands the host was sent. */
  calls = 0;

  constructor(folders: readonly string[] = [DESKTOP]) {
    for (const f of folders) this.add(f, true);
  }

  add(path: string, dir = false): ModelItem {
    const item = { id: this.nextId++, dir };
    this.items.set(path, item);
    return item;
  }

  has(path: string): boolean {
    return this.items.has(path);
  }

  /** The paths that hold the item of that id. */
  pathsOf(id: number): string[] {
    return [...this.items].filter(([, item]) => item.id === id).map(([path]) => path);
  }

  listing(folder: string): FolderEntry[] {
    return [...this.items]
      .filter(([path]) => parentOf(path) === folder)
      .map(([path, item]) => entryOf(path, item.dir));
  }

  private step(): void {
    if (this.failNext()) throw INJECTED;
  }

  private free(dir: string, name: string): string {
    const first = `${dir}/${name}`;
    if (!this.has(first)) return first;
    const dot = name.lastIndexOf(".");
    const [stem, ext] = dot > 0 ? [name.slice(0, dot), name.slice(dot)] : [name, ""];
    for (let i = 2; ; i++) {
      const candidate = `${dir}/${stem} (${i})${ext}`;
      if (!this.has(candidate)) return candidate;
    }
  }

  /** Everything at or under a path, as [relative tail, item]. */
  private tree(path: string): [string, ModelItem][] {
    return [...this.items]
      .filter(([p]) => within(p, path))
      .map(([p, item]) => [p.slice(path.length), item]);
  }

  /** What the model was asked that the real host would never do. */
  violations: string[] = [];

  private relocate(from: string, to: string, copy: boolean): void {
    if (this.has(to)) {
      this.violations.push(`replace ${to}`);
      throw "exists";
    }
    for (const [tail, item] of this.tree(from)) {
      if (copy) this.items.set(to + tail, { id: this.nextId++, dir: item.dir, copyOf: item.id });
      else {
        this.items.delete(from + tail);
        this.items.set(to + tail, item);
      }
    }
  }

  /** The host's move engine: what it did, and the failure that stopped it. */
  movePartly(
    paths: readonly string[],
    destDir: string,
    exact: readonly string[] = [],
  ): Partly<MovedItem> {
    const done: MovedItem[] = [];
    try {
      if (!this.items.get(destDir)?.dir) throw "not-a-folder";
      paths.forEach((source, i) => {
        if (parentOf(source) === destDir) return;
        const item = this.items.get(source);
        if (item?.dir && within(destDir, source)) return;
        this.step();
        if (!item) throw "No such file or directory (os error 2)";
        const name = exact[i];
        const target =
          name !== undefined && !name.includes("/") && !this.has(`${destDir}/${name}`)
            ? `${destDir}/${name}`
            : this.free(destDir, nameOf(source));
        const copied = deviceOf(source) !== deviceOf(destDir);
        this.relocate(source, target, copied);
        done.push({ from: source, to: target, copied });
      });
    } catch (error) {
      return { done, error: String(error) };
    }
    return { done, error: null };
  }

  /** Sends the items to the Recycle Bin: what went, and the failure that stopped it. */
  trashPartly(paths: readonly string[]): Partly<string> {
    const done: string[] = [];
    try {
      for (const path of paths) {
        if (path.startsWith("::")) continue;
        this.trashPaths([path]);
        done.push(path);
      }
    } catch (error) {
      return { done, error: String(error) };
    }
    return { done, error: null };
  }

  trashPaths(paths: readonly string[]): void {
    for (const path of paths) {
      if (path.startsWith("::")) continue;
      this.step();
      const item = this.items.get(path);
      if (!item) throw "Error during a `trash` operation: not found";
      for (const [tail, inner] of this.tree(path)) {
        this.items.delete(path + tail);
        this.trash.set(inner.id, { path: path + tail, item: inner });
      }
    }
  }

  /** The clipboard's list as the last paste read it; its batches paste from it. */
  pasteList: { paths: string[]; cut: boolean } | null = null;

  /** What a paste would take; the paste that begins now pastes from it. */
  clipboardFiles(): { cut: boolean; paths: string[] } {
    const list = this.clipboard
      ? { cut: this.clipboard.cut, paths: [...this.clipboard.paths] }
      : { cut: false, paths: [] };
    this.pasteList = list;
    return { cut: list.cut, paths: [...list.paths] };
  }

  /**
   * One batch of a paste, as the host pastes it: only paths of the list the
   * paste began with (else nothing is done), moved after a cut, copied under
   * free names after a copy; what it did, and the failure that stopped it.
   */
  pastePartly(destDir: string, paths: readonly string[]): Partly<MovedItem> {
    const list = this.pasteList;
    if (!list || paths.some((p) => !list.paths.includes(p)))
      return { done: [], error: "not-on-clipboard" };
    const { cut } = list;
    if (cut) return this.movePartly(paths, destDir);
    const done: MovedItem[] = [];
    try {
      if (!this.items.get(destDir)?.dir) throw "not-a-folder";
      for (const source of paths) {
        if (this.items.get(source)?.dir && within(destDir, source)) continue;
        this.step();
        if (!this.has(source)) throw "No such file or directory (os error 2)";
        const target = this.free(destDir, nameOf(source));
        this.relocate(source, target, true);
        done.push({ from: source, to: target, copied: true });
      }
    } catch (error) {
      return { done, error: String(error) };
    }
    return { done, error: null };
  }
}

export function entryOf(path: string, dir = false): FolderEntry {
  const name = nameOf(path);
  const dot = name.lastIndexOf(".");
  return {
    path,
    label: name,
    name,
    ext: !dir && dot > 0 ? name.slice(dot + 1) : "",
    is_dir: dir,
    size: 0,
    modified: 0,
    virt: false,
    public: false,
  };
}

/** The host commands over the model; every command is asynchronous like the real one. */
export function modelHost(disk: ModelDisk): FileHost {
  const later = <T>(work: () => T): Promise<T> => Promise.resolve().then(work);
  return {
    move: (paths, destDir, exactName) =>
      later(() => (disk.calls++, disk.movePartly(paths, destDir, exactName))),
    trash: (paths) => later(() => (disk.calls++, disk.trashPartly(paths))),
    rename: (path, newName) =>
      later(() => {
        const target = `${parentOf(path)}/${newName}`;
        if (disk.has(target)) throw "exists";
        const item = disk.items.get(path);
        if (!item) throw "No such file or directory (os error 2)";
        disk.items.delete(path);
        disk.items.set(target, item);
        return target;
      }),
    // The model keeps no shown names: a launcher's rename only needs its file.
    renameLauncher: (path) =>
      later(() => {
        if (!disk.has(path)) throw "No such file or directory (os error 2)";
        return path;
      }),
    clipboardCopy: (paths, cut) =>
      later(() => {
        disk.clipboard = { paths: paths.filter((p) => !p.startsWith("::")), cut };
        return true;
      }),
    clipboardFiles: () => later(() => disk.clipboardFiles()),
    clipboardPaste: (destDir, paths) =>
      later(() => (disk.calls++, disk.pastePartly(destDir, paths))),
    cursorOverForeign: vi.fn(async () => false),
    startNativeDrag: vi.fn(async () => null),
  };
}

/** A layout store that keeps its document in memory, as the page's store does. */
export function memoryStore(initial: Partial<LayoutDoc> = {}): DocStore<LayoutDoc> {
  let value = normalizeLayout(initial);
  return {
    get value() {
      return value;
    },
    ready: true,
    update(change) {
      change(value);
    },
    replace(next) {
      value = next;
    },
    snapshot: () => plainCopy(value),
  };
}

/** Notices that are only counted in a list, newest last; `cancelAfter` cancels an action once so many are handled. */
export function recordedNotices(): Notices & { texts: string[]; cancelAfter: number | null } {
  const texts: string[] = [];
  const notices: Notices & { texts: string[]; cancelAfter: number | null } = {
    texts,
    cancelAfter: null,
    track: () => {
      let handled = 0;
      return {
        advance: (count) => void (handled = count),
        cancelled: () => notices.cancelAfter !== null && handled >= notices.cancelAfter,
        end: () => {},
      };
    },
    cancel: () => {},
    showToast: (text) => void texts.push(text),
    dismiss: () => {},
    showError: (error) => void texts.push(errorText(error)),
    toastMoves: (moves) =>
      void texts.push(`moves: ${moves.map((m) => (m.copied ? "copy" : "move")).join(",")}`),
  };
  return notices;
}

export interface ModelDesk {
  disk: ModelDisk;
  access: DeskAccess;
  layout: DocStore<LayoutDoc>;
  undo: UndoEntry[];
  notices: ReturnType<typeof recordedNotices>;
  /** The portal folders by fence id; a fence is listed once it has one. */
  portals: Map<string, string>;
  /** What `tileAt` answers. */
  tileUnder: { path: string | null };
  desktopItems: FolderEntry[];
}

/** A desk of one window over a model disk. */
export function modelDesk(
  disk: ModelDisk,
  fences: FenceRecord[] = [],
  options: { index?: number; known?: KnownFolders | null } = {},
): ModelDesk {
  const layout = memoryStore({ fences });
  const undo: UndoEntry[] = [];
  const notices = recordedNotices();
  const portals = new Map<string, string>();
  const tileUnder = { path: null as string | null };
  const known: KnownFolders | null =
    options.known === undefined
      ? {
          desktop: DESKTOP,
          public_desktop: "",
          downloads: "",
          documents: "",
          pictures: "",
          home: "/home/ada",
        }
      : options.known;
  const desk: ModelDesk = {
    disk,
    layout,
    undo,
    notices,
    portals,
    tileUnder,
    desktopItems: disk.listing(DESKTOP),
    access: {
      host: modelHost(disk),
      layout,
      knownFolders: () => known,
      index: () => options.index ?? 0,
      viewport: () => ({ w: 1280, h: 800 }),
      cell: () => ({ w: 88, h: 92 }),
      fence: (id) => layout.value.fences.find((f) => f.id === id),
      portalDir: (id) => portals.get(id) ?? null,
      fenceItems: (id) => {
        const fence = layout.value.fences.find((f) => f.id === id);
        if (!fence) return [];
        if (fence.kind === "portal") return disk.listing(portals.get(id) ?? "");
        const byPath = new Map(desk.desktopItems.map((i) => [i.path, i]));
        return fence.items
          .map((p) => byPath.get(p))
          .filter((i): i is FolderEntry => i !== undefined);
      },
      tileAt: (_point: Point) => tileUnder.path,
      desktopItems: () => desk.desktopItems,
      reloadDesktop: async () => {
        if (disk.failNext()) throw INJECTED;
        desk.desktopItems = disk.listing(DESKTOP);
      },
      leftDesktop: (paths) => {
        desk.desktopItems = withoutPaths(desk.desktopItems, paths);
      },
      pushUndo: (entry) => pushUndo(undo, entry),
      notices,
    },
  };
  return desk;
}
