// Bench-only entry: the desk's automatic sorting of 2,000 desktop items and
// the new-file rules over 500 new files against 20 rule fences, timed on the
// page's own code in the browser that runs it.
import {
  i18n,
  normalizeLayout,
  type Category,
  type DocStore,
  type FenceRecord,
  type LayoutDoc,
} from "../../shared";
import { plainCopy } from "../../shared/json";
import { entry, folder } from "../../shared/testFixtures";
import { autoSort } from "../layouts/autoSort";
import { sortNewFiles } from "../layouts/newFileRules";
import type { SortAccess } from "../layouts/sortAccess";

const CATEGORIES: Category[] = ["images", "media", "archives", "apps", "folders"];
const EXTENSIONS = ["txt", "pdf", "png", "jpg", "mp3", "mp4", "zip", "exe", "xyz", "docx"];

/** A layout held in memory, written by replacing it as the page's store does. */
function memoryLayout(initial: Partial<LayoutDoc>): DocStore<LayoutDoc> {
  let value = normalizeLayout(initial);
  return {
    get value() {
      return value;
    },
    ready: true,
    update: (change) => change(value),
    replace: (next) => void (value = next),
    snapshot: () => plainCopy(value),
  };
}

function access(layout: DocStore<LayoutDoc>, items: ReturnType<typeof entry>[]): SortAccess {
  return {
    layout,
    ready: () => true,
    primary: () => true,
    desktopItems: () => items,
    fencesHere: () => layout.value.fences,
    index: () => 0,
    viewport: () => ({ w: 1920, h: 1080 }),
    cell: () => ({ w: 88, h: 92 }),
    pushUndo: () => {},
    notices: { showToast: () => {} },
    now: () => 1_800_000_000_000,
  };
}

function desktop(n: number, prefix: string) {
  return Array.from({ length: n }, (_, i) =>
    i % 25 === 0
      ? folder(`${prefix} folder ${i}`)
      : entry({
          name: `${prefix} ${i}.${EXTENSIONS[i % EXTENSIONS.length]}`,
          modified: 1_700_000_000_000 + i,
        }),
  );
}

// Twenty group fences whose rules between them use every kind of test: name
// patterns (most of them, since they cost the most), categories and a catch-all.
function ruleFences(): FenceRecord[] {
  return Array.from({ length: 20 }, (_, i) => ({
    id: `rule${i}`,
    kind: "group",
    title: `Rule ${i}`,
    monitor: 0,
    x: 0,
    y: 0,
    w: 300,
    h: 200,
    rolled: false,
    hue: -1,
    iconSize: "auto",
    sort: "manual",
    items: [],
    rule: {
      cats: i >= 14 && i < 19 ? [CATEGORIES[i - 14]!] : [],
      pattern: i < 14 ? `report-${i}-*.pdf, *.draft${i}, invoice ?? ${i}*` : "",
      catchAll: i === 19,
      olderThanDays: i % 4 === 0 ? 30 : undefined,
    },
  }));
}

function time(step: () => number, rounds: number): { mean: number; p95: number; placed: number } {
  const runs: number[] = [];
  let placed = 0;
  for (let i = 0; i < rounds; i++) {
    const start = performance.now();
    placed = step();
    runs.push(performance.now() - start);
  }
  runs.sort((a, b) => a - b);
  return {
    mean: runs.reduce((sum, t) => sum + t, 0) / runs.length,
    p95: runs[Math.min(runs.length - 1, Math.floor(runs.length * 0.95))]!,
    placed,
  };
}

export function run(rounds: number) {
  i18n.locale = "en";
  const items = desktop(2000, "item");
  const autoSortTime = time(() => {
    return autoSort(access(memoryLayout({}), items));
  }, rounds);
  const fresh = desktop(500, "new");
  const rulesTime = time(
    () => sortNewFiles(access(memoryLayout({ fences: ruleFences() }), fresh), fresh),
    rounds,
  );
  return { autoSort: autoSortTime, sortNewFiles: rulesTime };
}
