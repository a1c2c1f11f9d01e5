/**
 * Where dragged items would land: "bin" (the Recycle Bin tile), "folder:"
 * and a folder's path, "fence:" and a fence id, "desk" (the bare desk), or
 * null where nothing can be dropped.
 */
export type DropTarget = string | null;

export const BIN = "bin";
export const DESK = "desk";
export const FOLDER_PREFIX = "folder:";
export const FENCE_PREFIX = "fence:";

/**
 * The drop target of the element found at a point. The drawn markers decide:
 * the nearest `data-drop`, except that a folder is never a target for itself
 * (its drop then counts for its fence, or the desk); with no marker, a point
 * inside a fence (a widget) takes nothing and any other point is the desk.
 */
export function dropTargetOf(element: Element | null, dragged: readonly string[]): DropTarget {
  if (!element) return null;
  const marked = element.closest("[data-drop]");
  if (marked) {
    const value = marked.getAttribute("data-drop") ?? "";
    if (!(value.startsWith(FOLDER_PREFIX) && dragged.includes(value.slice(FOLDER_PREFIX.length))))
      return value;
    const fence = marked.closest("[data-fence]");
    return fence ? FENCE_PREFIX + fence.getAttribute("data-fence") : DESK;
  }
  return element.closest("[data-fence]") ? null : DESK;
}

/**
 * The drop target under a point of the window (CSS px). The ghost and the
 * rubber band take no pointer input, so they are never what is found.
 */
export function dropTargetAt(x: number, y: number, dragged: readonly string[]): DropTarget {
  return dropTargetOf(document.elementFromPoint(x, y), dragged);
}

/** The tile drawn under a point of the window, as its path and container. */
export function tileAt(x: number, y: number): { path: string; container: string } | null {
  const tile = document.elementFromPoint(x, y)?.closest("[data-path]");
  if (!tile) return null;
  return {
    path: tile.getAttribute("data-path") ?? "",
    container: tile.getAttribute("data-container") ?? "loose",
  };
}
