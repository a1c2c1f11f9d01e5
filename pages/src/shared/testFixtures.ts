// Helpers for the tests beside this module.
import type { FenceRecord } from "./layoutDoc";
import type { FolderEntry } from "./types";

/** A plain file entry on the desktop, with any fields overridden. */
export function entry(overrides: Partial<FolderEntry> = {}): FolderEntry {
  const name = overrides.name ?? "file.txt";
  const dot = name.lastIndexOf(".");
  return {
    path: `/home/ada/Desktop/${name}`,
    label: name,
    name,
    ext: dot > 0 ? name.slice(dot + 1).toLowerCase() : "",
    is_dir: false,
    size: 1,
    modified: 1_700_000_000_000,
    virt: false,
    public: false,
    ...overrides,
  };
}

/** A folder entry. */
export function folder(name: string, overrides: Partial<FolderEntry> = {}): FolderEntry {
  return entry({ name, ext: "", is_dir: true, size: 0, ...overrides });
}

/** A group fence at the top-left corner, with any fields overridden. */
export function groupFence(id: string, overrides: Partial<FenceRecord> = {}): FenceRecord {
  return {
    id,
    kind: "group",
    title: id,
    monitor: 0,
    x: 0,
    y: 0,
    w: 360,
    h: 240,
    rolled: false,
    hue: -1,
    iconSize: "auto",
    sort: "manual",
    items: [],
    ...overrides,
  };
}
