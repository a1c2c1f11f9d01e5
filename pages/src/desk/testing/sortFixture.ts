// A desk for the sorting features' tests: a layout in memory, recorded
// notices and undo entries, and a clock that the test sets.
import type { FenceRecord, FolderEntry, LayoutDoc } from "../../shared";
import type { SortAccess } from "../layouts/sortAccess";
import { memoryStore, recordedNotices } from "./testModel";
import type { UndoEntry } from "../state/undoEntry";

export const NOW = 1_800_000_000_000;
export const DAY = 86_400_000;

export interface SortFixture {
  access: SortAccess;
  undo: UndoEntry[];
  texts: string[];
  items: FolderEntry[];
  page: { ready: boolean; primary: boolean; now: number };
}

export function ruleFence(
  id: string,
  rule: Partial<NonNullable<FenceRecord["rule"]>> = {},
  items: string[] = [],
): FenceRecord {
  return {
    id,
    kind: "group",
    title: id,
    monitor: 0,
    x: 600,
    y: 300,
    w: 200,
    h: 200,
    rolled: false,
    hue: -1,
    iconSize: "auto",
    sort: "manual",
    items,
    rule: { cats: [], pattern: "", catchAll: false, ...rule },
  };
}

export function sortFixture(items: FolderEntry[], layout: Partial<LayoutDoc> = {}): SortFixture {
  const store = memoryStore(layout);
  const notices = recordedNotices();
  const undo: UndoEntry[] = [];
  const page = { ready: true, primary: true, now: NOW };
  const access: SortAccess = {
    layout: store,
    ready: () => page.ready,
    primary: () => page.primary,
    desktopItems: () => items,
    fencesHere: () => store.value.fences.filter((f) => f.monitor === 0),
    index: () => 0,
    viewport: () => ({ w: 1920, h: 1080 }),
    cell: () => ({ w: 88, h: 92 }),
    pushUndo: (entry) => void undo.push(entry),
    notices,
    now: () => page.now,
  };
  return { access, undo, texts: notices.texts, items, page };
}
