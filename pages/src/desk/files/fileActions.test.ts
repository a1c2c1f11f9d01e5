import { beforeEach, describe, expect, it } from "vitest";
import { i18n, translate } from "../../shared";
import { groupFence } from "../../shared/testFixtures";
import { copySelection, pasteClipboard, trashSelection } from "./fileActions";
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

  it("that fails part-way shows the failure and lets go of places of items moved away", async () => {
    const { desk, state, d } = setup();
    desk.layout.value.loose[`${DESKTOP}/a.txt`] = { m: 0, x: 4, y: 4 };
    desk.layout.value.loose[`${DESKTOP}/b.txt`] = { m: 0, x: 8, y: 8 };
    d.clipboard = { paths: [`${DESKTOP}/a.txt`, `${DESKTOP}/b.txt`], cut: true };
    let steps = 0;
    d.failNext = () => ++steps === 2;
    state.activeContainer = "p";
    await pasteClipboard(desk.access, state);
    expect(d.has(`${WORK}/sub/a.txt`)).toBe(true);
    expect(desk.layout.value.loose).toEqual({ [`${DESKTOP}/b.txt`]: { m: 0, x: 8, y: 8 } });
    expect(desk.notices.texts).toEqual([errorText(INJECTED)]);
    expect(desk.undo).toEqual([]);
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
