import { memberPaths, sortEntries, type FenceRecord, type FolderEntry } from "../shared";
import type { PortalState } from "./deskState";

/** The desktop items by lower-cased path; the first of two spellings wins. */
export function desktopByPath(items: readonly FolderEntry[]): Map<string, FolderEntry> {
  const byPath = new Map<string, FolderEntry>();
  for (const item of items) {
    const key = item.path.toLowerCase();
    if (!byPath.has(key)) byPath.set(key, item);
  }
  return byPath;
}

/** The lower-cased paths that group fences on any monitor hold. */
export function groupedPaths(fences: readonly FenceRecord[]): Set<string> {
  const paths = new Set<string>();
  for (const fence of fences) {
    if (fence.kind !== "group") continue;
    for (const path of memberPaths(fence)) paths.add(path.toLowerCase());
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
      const item = byPath.get(path.toLowerCase());
      // One item stored twice in two spellings is still one tile.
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
