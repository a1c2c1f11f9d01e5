// Which items the search palette lists for a query, and how its active row moves.
import { fuzzyScore, type FolderEntry } from "../../shared";

/** One searchable item and the text shown beside it (its fence or "Desktop"). */
export interface PaletteItem {
  item: FolderEntry;
  where: string;
}

/** The palette never lists more than this many results. */
export const PALETTE_LIMIT = 8;

/**
 * With a blank query the first items in list order; otherwise the items whose
 * label matches, best first, equal scores in list order.
 */
export function paletteResults(items: readonly PaletteItem[], query: string): PaletteItem[] {
  if (query.trim() === "") return items.slice(0, PALETTE_LIMIT);
  return items
    .map((entry, order) => ({ entry, order, score: fuzzyScore(query, entry.item.label) }))
    .filter((scored) => scored.score > 0)
    .sort((a, b) => b.score - a.score || a.order - b.order)
    .slice(0, PALETTE_LIMIT)
    .map((scored) => scored.entry);
}

/** The active row after an arrow key, kept within the results. */
export function moveActiveRow(active: number, count: number, key: "ArrowDown" | "ArrowUp"): number {
  if (count === 0) return 0;
  return key === "ArrowDown" ? Math.min(active + 1, count - 1) : Math.max(active - 1, 0);
}
