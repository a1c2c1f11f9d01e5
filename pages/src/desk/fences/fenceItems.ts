import { memberPaths, sortEntries, type FenceRecord, type FolderEntry } from "../../shared";
import type { PortalState } from "../state/deskState";

/**
 * The desktop items by path. Paths are compared exactly, as the file system
 * compares names: "a.txt" and "A.txt" are two files.
 */
export function desktopByPath(items: readonly FolderEntry[]): Map<string, FolderEntry> {
  return new Map(items.map((item) => [item.path, item]));
}

/** The desktop item a stored path names. */
export function findOnDesktop(
  byPath: ReadonlyMap<string, FolderEntry>,
  path: string,
): FolderEntry | undefined {
  return byPath.get(path);
}

/**
 * The paths of the desktop items that group fences on any monitor hold. A
 * stored path claims the item it finds, so a fence holding "a.txt" leaves
 * "A.txt" on the desk.
 */
export function groupedPaths(
  fences: readonly FenceRecord[],
  byPath: ReadonlyMap<string, FolderEntry>,
): Set<string> {
  const paths = new Set<string>();
  for (const fence of fences) {
    if (fence.kind !== "group") continue;
    for (const path of memberPaths(fence)) {
      const item = findOnDesktop(byPath, path);
      if (item) paths.add(item.path);
    }
  }
  return paths;
}

/**
 * The items a fence shows, in its sort order. A group's stored paths that are
 * no longer on the desktop are left out (they stay stored); a portal shows
 * its last listing, where a custom order means by name; a widget shows none.
 */
export function fenceItems(
  fence: FenceRecord,
  byPath: ReadonlyMap<string, FolderEntry>,
  portal: PortalState | undefined,
): FolderEntry[] {
  if (fence.kind === "group") {
    const order = memberPaths(fence);
    const found: FolderEntry[] = [];
    const seen = new Set<FolderEntry>();
    for (const path of order) {
      const item = findOnDesktop(byPath, path);
      // One item stored twice is still one tile.
      if (item && !seen.has(item)) {
        seen.add(item);
        found.push(item);
      }
    }
    return sortEntries(found, fence.sort, order);
  }
  if (fence.kind === "portal") {
    return sortEntries(portal?.items ?? [], fence.sort === "manual" ? "name" : fence.sort);
  }
  return [];
}
