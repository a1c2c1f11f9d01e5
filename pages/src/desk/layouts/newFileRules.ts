import type { FolderEntry } from "../../shared";
import { sortByRules, type SortAccess } from "./sortAccess";

/**
 * Files that newly appeared on the desktop go to the group fences' rules.
 * The caller passes only the new items without a stored position, on the
 * primary window, and never after the page's first listing.
 */
export function sortNewFiles(a: SortAccess, items: readonly FolderEntry[]): number {
  if (items.length === 0) return 0;
  if (!a.layout.value.fences.some((fence) => fence.rule != null)) return 0;
  return sortByRules(a, items, false, "rule.sorted");
}
