import {
  applyRules,
  translate,
  type DocStore,
  type FenceRecord,
  type FolderEntry,
  type LayoutDoc,
  type Size,
  type TranslationKey,
} from "../../shared";
import { desktopByPath, groupedPaths } from "../fences/fenceItems";
import type { Notices } from "../notices/notices";
import type { UndoEntry } from "../state/undoEntry";

/** What the sorting features read from the desk page and ask of it. */
export interface SortAccess {
  layout: DocStore<LayoutDoc>;
  /** The window, its folders and both documents are known. */
  ready(): boolean;
  primary(): boolean;
  /** The desktop's items as last listed. */
  desktopItems(): readonly FolderEntry[];
  /** The fences drawn on this window's monitor. */
  fencesHere(): readonly FenceRecord[];
  /** This window's monitor index. */
  index(): number;
  viewport(): Size;
  /** The tile cell of the icon size setting. */
  cell(): Size;
  pushUndo(entry: UndoEntry): void;
  notices: Pick<Notices, "showToast">;
  now(): number;
}

/** The desktop items that no group fence holds, in listing order. */
export function ungroupedItems(a: SortAccess): FolderEntry[] {
  const items = a.desktopItems();
  const grouped = groupedPaths(a.layout.value.fences, desktopByPath(items));
  return items.filter((item) => !grouped.has(item.path));
}

/**
 * Files the entries by the group fences' rules in one change of the layout.
 * When any was placed: one undo entry and the notice with its Undo button.
 */
export function sortByRules(
  a: SortAccess,
  entries: readonly FolderEntry[],
  agedOnly: boolean,
  notice: TranslationKey,
): number {
  const before = a.layout.snapshot();
  const next = a.layout.snapshot();
  const n = applyRules(next, entries, a.now(), agedOnly);
  if (n === 0) return 0;
  a.layout.replace(next);
  a.pushUndo({ kind: "layout", before });
  a.notices.showToast(translate(notice, { n }), true);
  return n;
}
