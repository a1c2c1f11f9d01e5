// Tidying the desktop into category fences: which fences, how large, where.
import {
  CATEGORY_HUES,
  categoryOf,
  findFreeSpot,
  type Category,
  type FenceRecord,
  type FolderEntry,
  type Rect,
  type Size,
} from "../../shared";

/** The order in which category fences are made and placed. */
export const AUTO_SORT_ORDER: readonly Category[] = [
  "apps",
  "folders",
  "documents",
  "images",
  "media",
  "archives",
  "other",
];

/**
 * The candidates grouped by category, groups in the order their categories
 * first occur. Small groups (one item) join "other" while more than one group
 * is left, so a lone item of a lone category keeps its own fence.
 */
export function groupForAutoSort(candidates: readonly FolderEntry[]): Map<Category, FolderEntry[]> {
  const groups = new Map<Category, FolderEntry[]>();
  for (const item of candidates) {
    const category = categoryOf(item);
    const group = groups.get(category);
    if (group) group.push(item);
    else groups.set(category, [item]);
  }
  for (const [category, items] of [...groups]) {
    if (category === "other" || items.length >= 2 || groups.size <= 1) continue;
    groups.delete(category);
    const other = groups.get("other");
    if (other) other.push(...items);
    else groups.set("other", [...items]);
  }
  return groups;
}

/** A category fence's size for n items of the given tile cell. */
export function autoSortFenceSize(n: number, cell: Size): Size {
  const columns = Math.min(4, Math.max(2, Math.ceil(Math.sqrt(n))));
  const rows = Math.ceil(n / columns);
  return {
    w: columns * (cell.w + 2) + 18,
    h: Math.min(420, 34 + rows * (cell.h + 2) + 18),
  };
}

export interface AutoSortInput {
  candidates: readonly FolderEntry[];
  /** Rectangles the new fences must keep clear of; not changed. */
  occupied: readonly Rect[];
  viewport: Size;
  cell: Size;
  monitor: number;
  title: (category: Category) => string;
  newId: () => string;
}

/** The new category fences, placed one after another in the category order. */
export function planAutoSort(input: AutoSortInput): FenceRecord[] {
  const groups = groupForAutoSort(input.candidates);
  const occupied = [...input.occupied];
  const fences: FenceRecord[] = [];
  for (const category of AUTO_SORT_ORDER) {
    const items = groups.get(category);
    if (!items) continue;
    const size = autoSortFenceSize(items.length, input.cell);
    const spot = findFreeSpot(input.viewport, size.w, size.h, occupied);
    occupied.push({ ...spot, ...size });
    fences.push({
      id: input.newId(),
      kind: "group",
      title: input.title(category),
      monitor: input.monitor,
      x: spot.x,
      y: spot.y,
      w: size.w,
      h: size.h,
      rolled: false,
      hue: CATEGORY_HUES[category],
      iconSize: "auto",
      sort: "name",
      items: items.map((item) => item.path),
    });
  }
  return fences;
}
