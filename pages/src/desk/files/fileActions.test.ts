import { beforeEach, describe, expect, it } from "vitest";
import { i18n, translate } from "../../shared";
import { groupFence } from "../../shared/testFixtures";
import { copySelection, pasteClipboard, trashSelection } from "./fileActions";
import { undoLast } from "./undo";
import { errorText } from "../notices/notices";
import { createSelectionState, setSelection } from "../pointer/selection";
import { DESKTOP, INJECTED, ModelDisk, modelDesk } from "../testing/testModel";

const WORK = "/home/ada/Work";
const DOWNLOADS = "/home/ada/Downloads";
const BIN_PATH = "::{645FF040-5081-101B-9EC6-08002B30309D}";

beforeEach(() => {
  i18n.locale = "en";
});

function setup() {
  const d = new ModelDisk([DESKTOP, WORK, `${WORK}/sub`, DOWNLOADS]);
  d.add(`${DOWNLOADS}/d.txt`);
  d.add(`${DESKTOP}/a.txt`);
  d.add(`${DESKTOP}/b.txt`);
  d.add(`${WORK}/w.txt`);
  const desk = modelDesk(d, [
    groupFence("g", { items: [`${DESKTOP}/a.txt`] }),
    groupFence("p", { kind: "portal", portal: { root: WORK, sub: `${WORK}/sub` } }),
    groupFence("q", { kind: "portal", portal: { root: WORK, sub: "" } }),
  ]);
  const state = createSelectionState();
  return { desk, state, d };
}

describe("copy and cut", () => {
  it.each([
    [false, "2 items copied"],
    [true, "2 items cut"],
  ])(
    "put the selected files on the clipboard (cut %s), shell items left out",
    async (cut, text) => {
      const { desk, state, d } = setup();
      setSelection(state, [`${DESKTOP}/a.txt`, BIN_PATH, `${DESKTOP}/b.txt`]);
      await copySelection(desk.access, state, cut);
      expect(d.clipboard).toEqual({ paths: [`${DESKTOP}/a.txt`, `${DESKTOP}/b.txt`], cut });
      expect(desk.notices.texts).toEqual([text]);
      expect(desk.undo).toEqual([]);
    },
  );

  it("of only shell items does nothing", async () => {
    const { desk, state, d } = setup();
    setSelection(state, [BIN_PATH]);
    await copySelection(desk.access, state, false);
    expect(d.clipboard).toBeNull();
    expect(desk.notices.texts).toEqual([]);
  });
});

describe("paste", () => {
  it.each([
    ["the Desktop folder on the bare desk", "loose", DESKTOP],
    ["the portal's current folder", "p", `${WORK}/sub`],
    ["the portal's root when it shows no subfolder", "q", WORK],
    ["the Desktop folder, joining the fence, for a group fence", "g", DESKTOP],
  ])("goes into %s", async (_, active, dest) => {
    const { desk, state, d } = setup();
    d.clipboard = { paths: [`${DOWNLOADS}/d.txt`], cut: true };
    state.activeContainer = active;
    await pasteClipboard(desk.access, state);
    expect(d.has(`${dest}/d.txt`)).toBe(true);
    expect([...state.selection]).toEqual([`${dest}/d.txt`]);
    expect(desk.undo.map((e) => e.kind)).toEqual(["move"]);
    expect(desk.notices.texts).toEqual(["1 items pasted"]);
    const fence = desk.layout.value.fences[0]?.items;
    expect(fence).toEqual(
      active === "g" ? [`${DESKTOP}/a.txt`, `${DESKTOP}/d.txt`] : [`${DESKTOP}/a.txt`],
    );
  });

  it("of a copy next to its source leaves the source in its fence", async () => {
    const { desk, state, d } = setup();
    d.clipboard = { paths: [`${DESKTOP}/a.txt`], cut: false };
    await pasteClipboard(desk.access, state);
    expect(d.has(`${DESKTOP}/a (2).txt`)).toBe(true);
    expect(desk.layout.value.fences[0]?.items).toEqual([`${DESKTOP}/a.txt`]);
  });

  it("of a cut moves the item's place along with it", async () => {
    const { desk, state, d } = setup();
    desk.layout.value.loose[`${WORK}/w.txt`] = { m: 0, x: 4, y: 4 };
    d.clipboard = { paths: [`${WORK}/w.txt`], cut: true };
    await pasteClipboard(desk.access, state);
    expect(desk.layout.value.loose).toEqual({ [`${DESKTOP}/w.txt`]: { m: 0, x: 4, y: 4 } });
  });

  it("that fails part-way keeps what was pasted, undoable, and lets go of places of items moved away", async () => {
    const { desk, state, d } = setup();
    desk.layout.value.loose[`${DESKTOP}/a.txt`] = { m: 0, x: 4, y: 4 };
    desk.layout.value.loose[`${DESKTOP}/b.txt`] = { m: 0, x: 8, y: 8 };
    d.clipboard = { paths: [`${DESKTOP}/a.txt`, `${DESKTOP}/b.txt`], cut: true };
    let steps = 0;
    d.failNext = () => ++steps === 2;
    state.activeContainer = "p";
    await pasteClipboard(desk.access, state);
    expect(d.has(`${WORK}/sub/a.txt`)).toBe(true);
    expect(d.has(`${DESKTOP}/b.txt`)).toBe(true);
    expect(desk.layout.value.loose).toEqual({ [`${DESKTOP}/b.txt`]: { m: 0, x: 8, y: 8 } });
    expect(desk.notices.texts).toEqual(["1 items pasted", errorText(INJECTED)]);
    expect(desk.undo).toMatchObject([
      { kind: "move", moves: [{ from: `${DESKTOP}/a.txt`, to: `${WORK}/sub/a.txt` }] },
    ]);
    await undoLast(desk.access, () => desk.undo.pop());
    expect(d.has(`${DESKTOP}/a.txt`) && !d.has(`${WORK}/sub/a.txt`)).toBe(true);
  });

  it.each([
    ["the clipboard holds no files", null],
    ["the folders are not known", { paths: [`${WORK}/w.txt`], cut: true }],
  ])("does nothing when %s", async (_, clipboard) => {
    const { d, state } = setup();
    const desk = modelDesk(d, [], clipboard ? { known: null } : {});
    d.clipboard = clipboard;
    await pasteClipboard(desk.access, state);
    expect(d.has(`${WORK}/w.txt`)).toBe(true);
    expect(desk.undo).toEqual([]);
    expect(desk.notices.texts).toEqual([]);
  });
});

describe("a big paste", () => {
  const names = Array.from({ length: 300 }, (_, i) => `f${i}.txt`);
  const sources = names.map((n) => `${DOWNLOADS}/${n}`);

  function bigSetup(cut: boolean) {
    const all = setup();
    for (const path of sources) all.d.add(path);
    all.d.clipboard = { paths: [...sources], cut };
    return all;
  }
  const at = (d: ModelDisk, folder: string) => names.filter((n) => d.has(`${folder}/${n}`));

  it.each([false, true])(
    "goes to the host in batches, and its undo takes back each item (cut %s)",
    async (cut) => {
      const { desk, state, d } = bigSetup(cut);
      await pasteClipboard(desk.access, state);
      expect(at(d, DESKTOP)).toEqual(names);
      expect(at(d, DOWNLOADS)).toEqual(cut ? [] : names);
      expect(d.calls).toBeLessThan(10);
      expect(desk.notices.texts).toEqual(["300 items pasted"]);
      expect(state.selection.size).toBe(300);
      await undoLast(desk.access, () => desk.undo.pop());
      expect(at(d, DESKTOP)).toEqual([]);
      expect(at(d, DOWNLOADS)).toEqual(names);
    },
  );

  it.each([false, true])(
    "stops at a cancel after the batch under way: what was done is reported and undoable, the rest stays (cut %s)",
    async (cut) => {
      const { desk, state, d } = bigSetup(cut);
      desk.notices.cancelAfter = 1;
      await pasteClipboard(desk.access, state);
      const pasted = at(d, DESKTOP);
      expect(pasted.length).toBeGreaterThan(0);
      expect(pasted.length).toBeLessThan(names.length);
      expect(pasted).toEqual(names.slice(0, pasted.length));
      // A cut's originals of the items not reached stay where they were.
      expect(at(d, DOWNLOADS)).toEqual(cut ? names.slice(pasted.length) : names);
      expect(desk.notices.texts).toEqual([`${pasted.length} items pasted`]);
      expect([...state.selection]).toEqual(pasted.map((n) => `${DESKTOP}/${n}`));
      await undoLast(desk.access, () => desk.undo.pop());
      expect(at(d, DESKTOP)).toEqual([]);
      expect(at(d, DOWNLOADS)).toEqual(names);
    },
  );

  it("stopped by an item that fails keeps exactly what the host did", async () => {
    const { desk, state, d } = bigSetup(false);
    let steps = 0;
    d.failNext = () => ++steps === 101;
    await pasteClipboard(desk.access, state);
    d.failNext = () => false;
    const pasted = at(d, DESKTOP);
    expect(pasted).toEqual(names.slice(0, pasted.length));
    expect(pasted.length).toBeGreaterThan(0);
    expect(pasted.length).toBeLessThan(names.length);
    expect(desk.notices.texts).toEqual([`${pasted.length} items pasted`, errorText(INJECTED)]);
    expect((desk.undo.at(-1) as { moves: unknown[] }).moves).toHaveLength(pasted.length);
  });

  it("pastes what the clipboard held when it began, though another program takes it meanwhile", async () => {
    const { desk, state, d } = bigSetup(true);
    const pastePartly = d.pastePartly.bind(d);
    d.pastePartly = (dest, paths) => {
      d.clipboard = { paths: [`${WORK}/w.txt`], cut: false };
      return pastePartly(dest, paths);
    };
    await pasteClipboard(desk.access, state);
    expect(at(d, DESKTOP)).toEqual(names);
    expect(at(d, DOWNLOADS)).toEqual([]);
    expect(d.has(`${DESKTOP}/w.txt`)).toBe(false);
    expect(desk.notices.texts).toEqual(["300 items pasted"]);
  });
});

describe("delete", () => {
  it("sends the selected files to the Recycle Bin, forgets them and empties the selection", async () => {
    const { desk, state, d } = setup();
    setSelection(state, [`${DESKTOP}/a.txt`, BIN_PATH]);
    await trashSelection(desk.access, state);
    expect(d.has(`${DESKTOP}/a.txt`)).toBe(false);
    expect(desk.layout.value.fences[0]?.items).toEqual([]);
    expect(state.selection.size).toBe(0);
    expect(desk.notices.texts).toEqual([translate("toast.trashed", { n: 1 })]);
    expect(desk.undo).toEqual([]);
  });

  it("leaves a file named like the deleted one in other letter case in its fence", async () => {
    const { desk, state, d } = setup();
    d.add(`${DESKTOP}/A.txt`);
    desk.layout.value.fences[0]!.items = [`${DESKTOP}/a.txt`, `${DESKTOP}/A.txt`];
    desk.layout.value.loose[`${DESKTOP}/b.txt`] = { m: 0, x: 1, y: 1 };
    setSelection(state, [`${DESKTOP}/a.txt`]);
    await trashSelection(desk.access, state);
    expect(d.has(`${DESKTOP}/A.txt`)).toBe(true);
    expect(desk.layout.value.fences[0]?.items).toEqual([`${DESKTOP}/A.txt`]);
  });

  it("that fails part-way forgets only what went to the Recycle Bin", async () => {
    const { desk, state, d } = setup();
    desk.layout.value.fences[0]!.items = [`${DESKTOP}/a.txt`, `${DESKTOP}/b.txt`];
    setSelection(state, [`${DESKTOP}/a.txt`, `${DESKTOP}/b.txt`]);
    let steps = 0;
    d.failNext = () => ++steps === 2;
    await trashSelection(desk.access, state);
    expect(desk.layout.value.fences[0]?.items).toEqual([`${DESKTOP}/b.txt`]);
    expect([...state.selection]).toEqual([`${DESKTOP}/b.txt`]);
    expect(desk.notices.texts).toEqual([translate("toast.trashed", { n: 1 }), errorText(INJECTED)]);
  });
});
