import type { FolderEntry } from "./types";

type SortEntry = Pick<FolderEntry, "path" | "label" | "ext" | "is_dir" | "modified">;

// Numbers inside names compare by value (file2 before file10); case and
// accents do not separate names.
const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: "base" });

function foldersFirst(a: SortEntry, b: SortEntry): number {
  return a.is_dir === b.is_dir ? 0 : a.is_dir ? -1 : 1;
}

function baseOrder(a: SortEntry, b: SortEntry): number {
  return foldersFirst(a, b) || collator.compare(a.label, b.label);
}

function manualOrder(order: readonly string[]): (a: SortEntry, b: SortEntry) => number {
  const rank = new Map<string, number>();
  // The order is a fence's stored items, which may hold values that are no path.
  order.forEach((path: unknown, i) => {
    if (typeof path === "string" && !rank.has(path)) rank.set(path, i);
  });
  const rankOf = (entry: SortEntry) => rank.get(entry.path) ?? Infinity;
  return (a, b) => {
    const ra = rankOf(a);
    const rb = rankOf(b);
    if (ra === Infinity && rb === Infinity) return baseOrder(a, b);
    return ra === rb ? 0 : ra < rb ? -1 : 1;
  };
}

/**
 * A new list in the order of a fence's sort mode: "name", "type", "date"
 * (newest first, folders mixed in) or the manual order of `order`, where
 * unlisted entries follow the listed ones. Entries that compare equal keep
 * their input order.
 */
export function sortEntries<T extends SortEntry>(
  entries: readonly T[],
  mode: string,
  order: readonly string[] = [],
): T[] {
  let compare: (a: SortEntry, b: SortEntry) => number;
  switch (mode) {
    case "name":
      compare = baseOrder;
      break;
    case "type":
      compare = (a, b) => foldersFirst(a, b) || collator.compare(a.ext, b.ext) || baseOrder(a, b);
      break;
    case "date":
      compare = (a, b) => b.modified - a.modified;
      break;
    default:
      compare = manualOrder(order);
  }
  return [...entries].sort(compare);
}
