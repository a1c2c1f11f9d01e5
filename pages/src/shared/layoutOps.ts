import { isJsonObject } from "./json";
import type { FenceGeometry, LayoutDoc, LoosePosition, SavedSetup } from "./layoutDoc";

/**
 * A fresh fence id: random base-36 digits followed by the tail of the clock.
 * Collisions are unlikely enough that existing ids are not consulted.
 */
export function newFenceId(): string {
  return Math.random().toString(36).slice(2, 10) + Date.now().toString(36).slice(-4);
}

function geometryOf(fence: FenceGeometry): FenceGeometry {
  const { monitor, x, y, w, h, rolled } = fence;
  return { monitor, x, y, w, h, rolled };
}

function copyPosition(position: LoosePosition): LoosePosition {
  return { ...position };
}

/**
 * Files the layout's geometry under the display arrangement `key`: the current
 * geometry is saved under the arrangement it belonged to, and what was saved
 * for `key` earlier is brought back. Changes the layout in place; false when
 * it already belonged to `key`.
 */
export function switchSetup(layout: LayoutDoc, key: string): boolean {
  if (layout.setup === key) return false;
  const setups = (layout.setups ??= {});

  if (layout.setup) {
    const fences: Record<string, FenceGeometry> = {};
    for (const fence of layout.fences) fences[fence.id] = geometryOf(fence);
    const loose: Record<string, LoosePosition> = {};
    for (const [path, position] of Object.entries(layout.loose))
      loose[path] = copyPosition(position);
    setups[layout.setup] = { fences, loose };
  }

  const saved: SavedSetup | undefined = Object.hasOwn(setups, key) ? setups[key] : undefined;
  if (saved) {
    const fences = isJsonObject(saved.fences) ? saved.fences : {};
    for (const fence of layout.fences) {
      const geometry = Object.hasOwn(fences, fence.id) ? fences[fence.id] : undefined;
      if (geometry) Object.assign(fence, geometryOf(geometry));
    }
    // Only the items that exist now get a position back; ones that have gone
    // since stay gone, and ones placed since keep where they were put.
    const savedLoose = isJsonObject(saved.loose) ? saved.loose : {};
    const loose: Record<string, LoosePosition> = {};
    for (const [path, position] of Object.entries(layout.loose)) {
      const back = Object.hasOwn(savedLoose, path) ? savedLoose[path] : undefined;
      loose[path] = back ? copyPosition(back) : position;
    }
    layout.loose = loose;
  }

  layout.setup = key;
  return true;
}

/**
 * Follows a rename or move of an item: fence members and the loose position
 * stored under exactly the old path. Paths that differ only in letter case
 * name other files.
 */
export function renameInLayout(layout: LayoutDoc, oldPath: string, newPath: string): LayoutDoc {
  for (const fence of layout.fences) {
    fence.items.forEach((item: unknown, i) => {
      if (item === oldPath) fence.items[i] = newPath;
    });
  }
  if (oldPath !== newPath && Object.hasOwn(layout.loose, oldPath)) {
    const position = layout.loose[oldPath] as LoosePosition;
    delete layout.loose[oldPath];
    layout.loose[newPath] = position;
  }
  return layout;
}
