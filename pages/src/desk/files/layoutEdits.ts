import {
  clampRect,
  parentDir,
  type KnownFolders,
  type LayoutDoc,
  type Point,
  type Rect,
  type Size,
} from "../../shared";

// Paths are compared exactly, as the file system compares names: "a.txt"
// and "A.txt" are two files, and one's change never touches the other's
// place.

/**
 * Removes the paths from every fence's members and drops the loose positions
 * stored under them. Changes the layout in place and returns it.
 */
export function forgetPaths(layout: LayoutDoc, paths: readonly string[]): LayoutDoc {
  if (paths.length === 0) return layout;
  const gone = new Set(paths);
  for (const fence of layout.fences) {
    fence.items = fence.items.filter(
      (item: unknown) => typeof item !== "string" || !gone.has(item),
    );
  }
  for (const path of paths) {
    if (Object.hasOwn(layout.loose, path)) delete layout.loose[path];
  }
  return layout;
}

/** The listed items without those of the given paths. */
export function withoutPaths<T extends { path: string }>(
  items: readonly T[],
  paths: readonly string[],
): T[] {
  const gone = new Set(paths);
  return items.filter((item) => !gone.has(item.path));
}

/**
 * Whether an item already lies directly in the Desktop or the Public Desktop
 * folder (shell items always count), so that a drop onto the desk or a group
 * fence leaves it where it is.
 */
export function isOnDesktopFolder(path: string, known: KnownFolders | null): boolean {
  if (path.startsWith("::")) return true;
  if (!known) return false;
  const parent = parentDir(path);
  return [known.desktop, known.public_desktop].some((folder) => folder !== "" && folder === parent);
}

/** Tiles dropped on the bare desk: this many to a row. */
export const DROP_ROW = 4;
/** Dropped tiles land on multiples of this many CSS pixels. */
export const DROP_GRID = 4;

function toGrid(value: number): number {
  return Math.floor(value / DROP_GRID + 0.5) * DROP_GRID;
}

/**
 * Where the dropped tiles go: 4 to a row, one cell apart, around the drop
 * point (the first cell centred on it), on the 4 px grid, each cell kept
 * inside the window.
 */
export function deskPlacement(point: Point, count: number, cell: Size, viewport: Size): Point[] {
  const places: Point[] = [];
  for (let i = 0; i < count; i++) {
    const rect: Rect = {
      x: toGrid(point.x - cell.w / 2 + (i % DROP_ROW) * cell.w),
      y: toGrid(point.y - cell.h / 2 + Math.floor(i / DROP_ROW) * cell.h),
      w: cell.w,
      h: cell.h,
    };
    const { x, y } = clampRect(rect, viewport);
    places.push({ x, y });
  }
  return places;
}

/** The stored-members position of `anchor` in a fence; -1 when absent. */
export function memberIndex(items: readonly unknown[], anchor: string): number {
  return items.indexOf(anchor);
}

/**
 * Drops the loose places of items that are not on the desktop any more,
 * except those that `keep` (the layout as it is now) still holds. Changes the
 * layout in place and returns it.
 */
export function dropGonePlaces(
  layout: LayoutDoc,
  onDesktop: readonly { path: string }[],
  keep?: LayoutDoc,
): LayoutDoc {
  const present = new Set(onDesktop.map((item) => item.path));
  for (const path of Object.keys(layout.loose)) {
    if (present.has(path) || (keep && Object.hasOwn(keep.loose, path))) continue;
    delete layout.loose[path];
  }
  return layout;
}
