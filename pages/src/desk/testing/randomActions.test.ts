// Random sequences of drops, pastes, deletes and undos against the model of
// the folders, with host commands failing at random points. After every step:
// no file is lost, replaced or silently duplicated, only what the user
// deleted (or an undone copy) lies in the Recycle Bin, and the layout names
// only what is there, apart from fence members that a group fence keeps on
// purpose for items that left.
import { describe, expect, it } from "vitest";
import { i18n } from "../../shared";
import { groupFence } from "../../shared/testFixtures";
import { dropItems, EXTERNAL } from "../pointer/dropItems";
import { copySelection, pasteClipboard, trashSelection } from "../files/fileActions";
import { createSelectionState, setSelection } from "../pointer/selection";
import { DESKTOP, ModelDisk, OTHER_DEVICE, modelDesk, type ModelDesk } from "./testModel";
import { undoLast } from "../files/undo";

const WORK = "/home/ada/Work";
const DOWNLOADS = "/home/ada/Downloads";
const INBOX = `${DESKTOP}/Inbox`;
const BIN_PATH = "::{645FF040-5081-101B-9EC6-08002B30309D}";

/** A small seeded generator, so that a failing sequence can be run again. */
function generator(seed: number) {
  let s = seed >>> 0;
  const next = () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const pick = <T>(list: readonly T[]): T => list[Math.floor(next() * list.length)] as T;
  const some = <T>(list: readonly T[]): T[] => list.filter(() => next() < 0.4);
  return { next, pick, some };
}

function world(): ModelDesk {
  const disk = new ModelDisk([DESKTOP, INBOX, WORK, `${WORK}/Deep`, DOWNLOADS, OTHER_DEVICE]);
  for (const n of ["a.txt", "b.txt", "c.pdf", "d.png"]) disk.add(`${DESKTOP}/${n}`);
  for (const n of ["w1.txt", "w2.txt", "a.txt"]) disk.add(`${WORK}/${n}`);
  for (const n of ["dl.zip", "b.txt"]) disk.add(`${DOWNLOADS}/${n}`);
  for (const n of ["photo.jpg", "a.txt"]) disk.add(`${OTHER_DEVICE}/${n}`);
  const desk = modelDesk(disk, [
    groupFence("g", { items: [`${DESKTOP}/a.txt`, `${DESKTOP}/gone.txt`] }),
    groupFence("p", { kind: "portal", portal: { root: WORK, sub: WORK } }),
    groupFence("s", { kind: "portal", portal: { root: OTHER_DEVICE, sub: OTHER_DEVICE } }),
  ]);
  desk.portals.set("p", WORK);
  desk.portals.set("s", OTHER_DEVICE);
  return desk;
}

/** Every path the layout names: loose places and group fence members. */
function layoutPaths(desk: ModelDesk) {
  const layout = desk.layout.value;
  return {
    loose: Object.keys(layout.loose),
    members: layout.fences.filter((f) => f.kind === "group").flatMap((f) => f.items),
  };
}

async function run(seed: number, steps: number): Promise<void> {
  const rng = generator(seed);
  const desk = world();
  const { disk, access } = desk;
  const state = createSelectionState();
  const everAt = new Set<string>(disk.items.keys());
  const allIds = () => new Set([...disk.items.values()].map((i) => i.id));

  for (let step = 0; step < steps; step++) {
    // Between actions the page has listed the desktop again, as it does on
    // every change of the folder.
    disk.failNext = () => false;
    desk.desktopItems = disk.listing(DESKTOP);
    const files = [...disk.items.keys()].filter((p) => p !== DESKTOP && p !== OTHER_DEVICE);
    const trashBefore = new Set(disk.trash.keys());
    const idsBefore = allIds();
    const noticesBefore = desk.notices.texts.length;
    let asked: string[] = [];
    const failing = rng.next() < 0.5;
    disk.failNext = () => failing && rng.next() < 0.25;

    const kind = rng.pick(["drop", "drop", "paste", "delete", "undo", "undo"] as const);
    let what: string = kind;
    if (kind === "drop") {
      const paths = rng.some([...files, BIN_PATH]);
      const target = rng.pick([
        "bin",
        `folder:${INBOX}`,
        `folder:${WORK}/Deep`,
        "fence:g",
        "fence:p",
        "fence:s",
        "desk",
      ]);
      desk.tileUnder.path = rng.pick([null, ...(desk.layout.value.fences[0]?.items ?? [])]);
      const from = rng.pick(["loose", "g", "p", "s", EXTERNAL]);
      what = `drop ${JSON.stringify(paths)} on ${target}`;
      if (target === "bin") asked = paths;
      await dropItems(access, target, paths, from, {
        x: rng.next() * 1400 - 60,
        y: rng.next() * 900 - 50,
      });
    } else if (kind === "paste") {
      setSelection(state, rng.some(files));
      const cut = rng.next() < 0.5;
      await copySelection(access, state, cut);
      state.activeContainer = rng.pick(["loose", "g", "p", "s"]);
      what = `paste (${cut ? "cut" : "copy"}) ${JSON.stringify(disk.clipboard)} into ${state.activeContainer}`;
      await pasteClipboard(access, state);
    } else if (kind === "delete") {
      setSelection(state, rng.some([...files, BIN_PATH]));
      asked = [...state.selection];
      what = `delete ${JSON.stringify(asked)}`;
      await trashSelection(access, state);
    } else {
      await undoLast(access, () => desk.undo.pop());
    }
    for (const p of disk.items.keys()) everAt.add(p);
    const where = `seed ${seed}, step ${step}: ${what}`;

    // Nothing replaced: the host was never asked to put an item where one is.
    expect(disk.violations, where).toEqual([]);
    // Nothing lost: every item is on disk or in the Recycle Bin.
    for (const id of idsBefore) {
      expect(allIds().has(id) || disk.trash.has(id), `${where}: item ${id} lost`).toBe(true);
    }
    // Only what the user deleted went to the Recycle Bin, or a copy taken back by undo.
    for (const [id, { path, item }] of disk.trash) {
      if (trashBefore.has(id)) continue;
      const deleted = asked.some((p) => path === p || path.startsWith(p + "/"));
      const undoneCopy = kind === "undo" && item.copyOf !== undefined;
      expect(deleted || undoneCopy, `${where}: ${path} trashed`).toBe(true);
    }
    // No silent duplicate: a new copy comes with a notice about it.
    const newCopies = [...disk.items.values()].filter(
      (i) => i.copyOf !== undefined && !idsBefore.has(i.id),
    );
    if (newCopies.length > 0) {
      const said = desk.notices.texts.slice(noticesBefore).join("\n");
      expect(/copy|pasted|didn't work/.test(said), `${where}: copies without a notice`).toBe(true);
    }
    // The layout names what is there.
    const { loose, members } = layoutPaths(desk);
    for (const path of loose) {
      expect(path.startsWith("::") || disk.has(path), `${where}: loose place of ${path}`).toBe(
        true,
      );
    }
    for (const path of members) {
      const kept = path.startsWith("::") || path === `${DESKTOP}/gone.txt` || everAt.has(path);
      expect(disk.has(path) || kept, `${where}: fence member ${path}`).toBe(true);
    }
  }
}

describe("random drops, pastes, deletes and undos with failing host commands", () => {
  // Generous time: the machine that runs the tests may be busy.
  it.each([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12])(
    "seed %i",
    async (seed) => {
      i18n.locale = "en";
      await run(seed, 120);
    },
    120_000,
  );
});
