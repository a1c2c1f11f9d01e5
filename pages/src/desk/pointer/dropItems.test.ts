import { beforeEach, describe, expect, it } from "vitest";
import { i18n, translate } from "../../shared";
import { errorText } from "../notices/notices";
import { groupFence } from "../../shared/testFixtures";
import { dropItems, reorderInFence } from "./dropItems";
import { DESKTOP, INJECTED, ModelDisk, OTHER_DEVICE, modelDesk } from "../testing/testModel";

const BIN_PATH = "::{645FF040-5081-101B-9EC6-08002B30309D}";
const DOWNLOADS = "/home/ada/Downloads";
const POINT = { x: 400, y: 300 };

beforeEach(() => {
  i18n.locale = "en";
});

/** A disk with three desktop files, a desktop folder, Downloads and a stick. */
function disk(): ModelDisk {
  const d = new ModelDisk([DESKTOP, DOWNLOADS, OTHER_DEVICE, `${DESKTOP}/Inbox`]);
  for (const name of ["a.txt", "b.txt", "c.txt"]) d.add(`${DESKTOP}/${name}`);
  d.add(`${DOWNLOADS}/get.zip`);
  d.add(`${OTHER_DEVICE}/photo.jpg`);
  return d;
}

const portal = (id: string, root: string) =>
  groupFence(id, { kind: "portal", portal: { root, sub: root }, sort: "name" });

describe("a drop on the Recycle Bin", () => {
  it("sends the files there, forgets their places and records no undo entry", async () => {
    const desk = modelDesk(disk(), [groupFence("g", { items: [`${DESKTOP}/a.txt`] })]);
    desk.layout.value.loose[`${DESKTOP}/b.txt`] = { m: 0, x: 1, y: 1 };
    await dropItems(
      desk.access,
      "bin",
      [`${DESKTOP}/a.txt`, `${DESKTOP}/b.txt`, BIN_PATH],
      "loose",
      POINT,
    );
    expect([...desk.disk.trash.values()].map((t) => t.path).sort()).toEqual([
      `${DESKTOP}/a.txt`,
      `${DESKTOP}/b.txt`,
    ]);
    expect(desk.layout.value.fences[0]?.items).toEqual([]);
    expect(desk.layout.value.loose).toEqual({});
    expect(desk.undo).toEqual([]);
    expect(desk.notices.texts).toEqual([translate("toast.trashed", { n: 2 })]);
  });
});

describe("a drop that moves files into a folder", () => {
  it.each([
    ["a folder tile", `folder:${DESKTOP}/Inbox`, `${DESKTOP}/Inbox`],
    ["a portal fence", "fence:p", DOWNLOADS],
  ])("onto %s moves them there with an undo entry", async (_, target, dir) => {
    const desk = modelDesk(disk(), [
      portal("p", DOWNLOADS),
      groupFence("g", { items: [`${DESKTOP}/a.txt`] }),
    ]);
    desk.portals.set("p", DOWNLOADS);
    await dropItems(desk.access, target, [`${DESKTOP}/a.txt`, BIN_PATH], "g", POINT);
    expect(desk.disk.has(`${dir}/a.txt`)).toBe(true);
    expect(desk.disk.has(`${DESKTOP}/a.txt`)).toBe(false);
    expect(desk.layout.value.fences[1]?.items).toEqual([]);
    expect(desk.undo.map((e) => e.kind)).toEqual(["move"]);
    expect(desk.notices.texts).toEqual(["moves: move"]);
  });

  it("onto another device copies them, and the sources keep their places", async () => {
    const desk = modelDesk(disk(), [portal("p", OTHER_DEVICE)]);
    desk.portals.set("p", OTHER_DEVICE);
    desk.layout.value.loose[`${DESKTOP}/a.txt`] = { m: 0, x: 8, y: 8 };
    await dropItems(desk.access, "fence:p", [`${DESKTOP}/a.txt`], "loose", POINT);
    expect(desk.disk.has(`${DESKTOP}/a.txt`)).toBe(true);
    expect(desk.disk.items.get(`${OTHER_DEVICE}/a.txt`)?.copyOf).toBeDefined();
    expect(desk.layout.value.loose[`${DESKTOP}/a.txt`]).toEqual({ m: 0, x: 8, y: 8 });
    expect(desk.notices.texts).toEqual(["moves: copy"]);
  });

  it("that fails part-way keeps what the host did, in the layout and in the undo entry", async () => {
    const desk = modelDesk(disk(), [
      groupFence("g", { items: ["a", "b", "c"].map((n) => `${DESKTOP}/${n}.txt`) }),
    ]);
    let steps = 0;
    desk.disk.failNext = () => ++steps === 2;
    const paths = ["a", "b", "c"].map((n) => `${DESKTOP}/${n}.txt`);
    await dropItems(desk.access, `folder:${DESKTOP}/Inbox`, paths, "g", POINT);
    expect(desk.disk.has(`${DESKTOP}/Inbox/a.txt`)).toBe(true);
    expect(desk.disk.has(`${DESKTOP}/b.txt`) && desk.disk.has(`${DESKTOP}/c.txt`)).toBe(true);
    expect(desk.layout.value.fences[0]?.items).toEqual([`${DESKTOP}/b.txt`, `${DESKTOP}/c.txt`]);
    const entry = desk.undo[0];
    expect(entry?.kind === "move" && entry.moves.map((m) => m.to)).toEqual([
      `${DESKTOP}/Inbox/a.txt`,
    ]);
    expect(desk.notices.texts).toEqual(["moves: move", errorText(INJECTED)]);
  });

  it("onto a portal that was never listed does nothing", async () => {
    const desk = modelDesk(disk(), [portal("p", DOWNLOADS)]);
    await dropItems(desk.access, "fence:p", [`${DESKTOP}/a.txt`], "loose", POINT);
    expect(desk.disk.has(`${DESKTOP}/a.txt`)).toBe(true);
    expect(desk.undo).toEqual([]);
  });
});

describe("a drop on a group fence", () => {
  const fenced = (...names: string[]) => names.map((n) => `${DESKTOP}/${n}`);

  it.each([
    [
      "manual order: before the tile under the point",
      "manual",
      "c.txt",
      ["c.txt", "b.txt"],
      fenced("a.txt", "c.txt", "b.txt"),
    ],
    [
      "manual order, no tile under the point: at the end",
      "manual",
      null,
      ["c.txt"],
      fenced("a.txt", "b.txt", "c.txt"),
    ],
    ["sorted by name: at the end", "name", "a.txt", ["c.txt"], fenced("a.txt", "b.txt", "c.txt")],
  ] as const)("%s", async (_, sort, under, dragged, items) => {
    const desk = modelDesk(disk(), [
      groupFence("g", { items: fenced("a.txt", "b.txt"), sort }),
      groupFence("h", { items: fenced("c.txt") }),
    ]);
    desk.tileUnder.path = under === null ? null : `${DESKTOP}/${under}`;
    desk.layout.value.loose[`${DESKTOP}/c.txt`] = { m: 0, x: 0, y: 0 };
    await dropItems(desk.access, "fence:g", fenced(...dragged), "loose", POINT);
    expect(desk.layout.value.fences[0]?.items).toEqual(items);
    expect(desk.layout.value.fences[1]?.items).toEqual([]);
    expect(desk.layout.value.loose).toEqual({});
    expect(desk.undo.map((e) => e.kind)).toEqual(["layout"]);
    expect(desk.notices.texts).toEqual([]);
  });

  it.each([
    ["moves items from outside the desktop folders into the Desktop folder", false],
    ["keeps out an item whose move did not happen", true],
  ])("%s", async (_, fails) => {
    const desk = modelDesk(disk(), [groupFence("g")]);
    desk.disk.failNext = () => fails;
    const dropped = [`${DOWNLOADS}/get.zip`, `${DESKTOP}/a.txt`];
    await dropItems(desk.access, "fence:g", dropped, "external", POINT);
    expect(desk.disk.has(`${DESKTOP}/get.zip`)).toBe(!fails);
    expect(desk.layout.value.fences[0]?.items).toEqual(
      fails ? fenced("a.txt") : fenced("get.zip", "a.txt"),
    );
    expect(desk.undo.map((e) => e.kind)).toEqual([fails ? "layout" : "move"]);
    // A move is followed by a new listing of the desktop.
    expect(desk.desktopItems.some((i) => i.name === "get.zip")).toBe(!fails);
    expect(desk.notices.texts).toEqual(fails ? [errorText(INJECTED)] : ["moves: move"]);
  });
});

describe("a drop on the bare desk", () => {
  it("places the tiles around the point on this window's monitor", async () => {
    const desk = modelDesk(disk(), [groupFence("g", { items: fenced("a.txt") })], { index: 2 });
    await dropItems(desk.access, "desk", [`${DESKTOP}/a.txt`, BIN_PATH], "g", POINT);
    expect(desk.layout.value.fences[0]?.items).toEqual([]);
    expect(desk.layout.value.loose).toEqual({
      [`${DESKTOP}/a.txt`]: { m: 2, x: 356, y: 256 },
      [BIN_PATH]: { m: 2, x: 444, y: 256 },
    });
    expect(desk.undo.map((e) => e.kind)).toEqual(["layout"]);
  });

  it("copies a file from another device into the Desktop folder; its source stays", async () => {
    const desk = modelDesk(disk());
    await dropItems(desk.access, "desk", [`${OTHER_DEVICE}/photo.jpg`], "external", POINT);
    expect(desk.disk.has(`${OTHER_DEVICE}/photo.jpg`)).toBe(true);
    expect(Object.keys(desk.layout.value.loose)).toEqual([`${DESKTOP}/photo.jpg`]);
    expect(desk.notices.texts).toEqual(["moves: copy"]);
  });

  function fenced(...names: string[]) {
    return names.map((n) => `${DESKTOP}/${n}`);
  }
});

// Linux keeps folder and file names that differ only in letter case apart:
// "~/desktop" is a folder of its own, not the Desktop.
describe("a drop from a folder named like the Desktop in other letter case", () => {
  const LOWER = "/home/ada/desktop";
  it.each([
    ["the bare desk", "desk"],
    ["a group fence", "fence:g"],
  ])("onto %s moves the file into the Desktop folder and shows it", async (_, target) => {
    const d = disk();
    d.add(LOWER, true);
    d.add(`${LOWER}/note.txt`);
    const desk = modelDesk(d, [groupFence("g")]);
    await dropItems(desk.access, target, [`${LOWER}/note.txt`], "external", POINT);
    expect(d.has(`${DESKTOP}/note.txt`)).toBe(true);
    expect(d.has(`${LOWER}/note.txt`)).toBe(false);
    const stored =
      target === "desk" ? Object.keys(desk.layout.value.loose) : desk.layout.value.fences[0]?.items;
    expect(stored).toEqual([`${DESKTOP}/note.txt`]);
    expect(desk.desktopItems.map((i) => i.path)).toContain(`${DESKTOP}/note.txt`);
    expect(desk.notices.texts).toEqual(["moves: move"]);
  });
});

describe("drops that do nothing", () => {
  it.each([
    ["the folders are not known", "desk", [`${DESKTOP}/a.txt`], null],
    ["nothing is dragged", "desk", [], undefined],
    ["the target is a widget fence", "fence:w", [`${DOWNLOADS}/get.zip`], undefined],
    ["the fence is gone", "fence:zz", [`${DOWNLOADS}/get.zip`], undefined],
    ["only shell items go to a folder", `folder:${DESKTOP}/Inbox`, [BIN_PATH], undefined],
  ] as const)("when %s", async (_, target, paths, known) => {
    const d = disk();
    const before = [...d.items.keys()].sort();
    const desk = modelDesk(d, [groupFence("w", { kind: "widget", widget: "aquarium" })], { known });
    await dropItems(desk.access, target, paths, "loose", POINT);
    expect([...d.items.keys()].sort()).toEqual(before);
    expect(desk.undo).toEqual([]);
    expect(desk.layout.value.loose).toEqual({});
  });
});

describe("reordering inside a group fence", () => {
  const p = (...names: string[]) => names.map((n) => `${DESKTOP}/${n}.txt`);

  it.each([
    ["before the tile under the point, in drag order", p("c", "a"), "b.txt", p("c", "a", "b")],
    ["to the end when the tile under the point is not shown", p("a"), "zz.txt", p("b", "c", "a")],
  ] as const)(
    "puts the dragged tiles %s and sorts by hand from then on",
    (_, dragged, under, items) => {
      const desk = modelDesk(disk(), [
        groupFence("g", { items: [...p("a", "b", "c"), `${DESKTOP}/missing.txt`], sort: "name" }),
      ]);
      desk.tileUnder.path = `${DESKTOP}/${under}`;
      reorderInFence(desk.access, "g", dragged, POINT);
      expect(desk.layout.value.fences[0]?.items).toEqual(items);
      expect(desk.layout.value.fences[0]?.sort).toBe("manual");
      expect(desk.undo.map((e) => e.kind)).toEqual(["layout"]);
    },
  );

  it.each([
    ["over no tile", null, "group"],
    ["over a dragged tile", `${DESKTOP}/a.txt`, "group"],
    ["in a portal fence", `${DESKTOP}/b.txt`, "portal"],
  ] as const)("does nothing %s", (_, under, kind) => {
    const desk = modelDesk(disk(), [groupFence("g", { kind, items: p("a", "b") })]);
    desk.tileUnder.path = under;
    reorderInFence(desk.access, "g", p("a"), POINT);
    expect(desk.layout.value.fences[0]?.items).toEqual(p("a", "b"));
    expect(desk.undo).toEqual([]);
  });
});
