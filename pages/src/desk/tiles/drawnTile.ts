// Where an item's tile is drawn. A file can be drawn twice: on the desk and
// in a portal that shows the Desktop folder.

/** The first tile drawn for the path in the page, if any. */
export function drawnTile(path: string): Element | undefined {
  return [...document.querySelectorAll("[data-path]")].find(
    (el) => el.getAttribute("data-path") === path,
  );
}

/** The container ("loose" or a fence id) of the first tile drawn for the path, or null. */
export function drawnContainer(path: string): string | null {
  return drawnTile(path)?.getAttribute("data-container") ?? null;
}
