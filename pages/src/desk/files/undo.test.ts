import { beforeEach, describe, expect, it } from "vitest";
import { i18n } from "../../shared";
import { errorText } from "../notices/notices";
import { groupFence } from "../../shared/testFixtures";
import { dropItems } from "../pointer/dropItems";
import { undoLast } from "./undo";
import {
  DESKTOP,
  INJECTED,
  ModelDisk,
  OTHER_DEVICE,
  modelDesk,
  type ModelDesk,
} from "../testing/testModel";

const PORTAL = "/home/ada/Work";
const POINT = { x: 400, y: 300 };

beforeEach(() => {
  i18n.locale = "en";
});

function desk(): ModelDesk {
  const d = new ModelDisk([DESKTOP, PORTAL, OTHER_DEVICE]);
  d.add(`${PORTAL}/report.pdf`);
  d.add(`${PORTAL}/notes.txt`);
  d.add(`${DESKTOP}/a.txt`);
  const m = modelDesk(d, [
    groupFence("g", { items: [`${DESKTOP}/a.txt`] }),
    groupFence("p", { kind: "portal", portal: { root: PORTAL, sub: PORTAL }, sort: "name" }),
  ]);
  m.portals.set("p", PORTAL);
  return m;
}

const undo = (m: ModelDesk) => undoLast(m.access, () => m.undo.pop());

describe("undo", () => {
  it("of a drop from a portal onto the desk moves the file back under its old name", async () => {
    const m = desk();
    await dropItems(m.access, "desk", [`${PORTAL}/report.pdf`], "p", POINT);
    expect(m.disk.has(`${DESKTOP}/report.pdf`)).toBe(true);
    await undo(m);
    expect(m.disk.has(`${PORTAL}/report.pdf`)).toBe(true);
    expect(m.disk.has(`${DESKTOP}/report.pdf`)).toBe(false);
    expect(m.layout.value.loose).toEqual({});
    expect(m.notices.texts.at(-1)).toBe("Undone");
  });

  it("of a move puts back a file whose name holds a backslash, an ordinary character here", async () => {
    const m = desk();
    m.disk.add(`${PORTAL}/q1\\q2.pdf`);
    await dropItems(m.access, "desk", [`${PORTAL}/q1\\q2.pdf`], "p", POINT);
    expect(m.disk.has(`${DESKTOP}/q1\\q2.pdf`)).toBe(true);
    await undo(m);
    expect(m.disk.has(`${PORTAL}/q1\\q2.pdf`)).toBe(true);
    expect(m.disk.has(`${DESKTOP}/q1\\q2.pdf`)).toBe(false);
  });

  it("of a move never replaces what took the old name meanwhile", async () => {
    const m = desk();
    await dropItems(m.access, "desk", [`${PORTAL}/report.pdf`], "p", POINT);
    const newcomer = m.disk.add(`${PORTAL}/report.pdf`);
    const moved = m.disk.items.get(`${DESKTOP}/report.pdf`);
    await undo(m);
    expect(m.disk.items.get(`${PORTAL}/report.pdf`)).toBe(newcomer);
    expect(m.disk.items.get(`${PORTAL}/report (2).pdf`)).toBe(moved);
  });

  it("of a copy onto another device sends the copy to the Recycle Bin and leaves the source", async () => {
    const m = desk();
    m.portals.set("p", OTHER_DEVICE);
    await dropItems(m.access, "fence:p", [`${DESKTOP}/a.txt`], "g", POINT);
    const copy = m.disk.items.get(`${OTHER_DEVICE}/a.txt`);
    await undo(m);
    expect(m.disk.has(`${DESKTOP}/a.txt`)).toBe(true);
    expect(m.disk.has(`${OTHER_DEVICE}/a.txt`)).toBe(false);
    expect(m.disk.trash.get(copy?.id ?? -1)?.path).toBe(`${OTHER_DEVICE}/a.txt`);
    expect(m.layout.value.fences[0]?.items).toEqual([`${DESKTOP}/a.txt`]);
  });

  it("of a layout change brings the layout back", async () => {
    const m = desk();
    await dropItems(m.access, "desk", [`${DESKTOP}/a.txt`], "g", POINT);
    expect(m.layout.value.fences[0]?.items).toEqual([]);
    await undo(m);
    expect(m.layout.value.fences[0]?.items).toEqual([`${DESKTOP}/a.txt`]);
    expect(m.layout.value.loose).toEqual({});
  });

  it("of a rename gives the old name back, and is refused when it was taken", async () => {
    const m = desk();
    m.disk.items.set(`${DESKTOP}/b.txt`, m.disk.items.get(`${DESKTOP}/a.txt`)!);
    m.disk.items.delete(`${DESKTOP}/a.txt`);
    m.layout.value.fences[0]!.items = [`${DESKTOP}/b.txt`];
    m.undo.push({ kind: "rename", from: `${DESKTOP}/a.txt`, to: `${DESKTOP}/b.txt` });
    m.undo.push({ kind: "rename", from: `${DESKTOP}/a.txt`, to: `${DESKTOP}/b.txt` });
    await undo(m);
    expect(m.disk.has(`${DESKTOP}/a.txt`)).toBe(true);
    expect(m.layout.value.fences[0]?.items).toEqual([`${DESKTOP}/a.txt`]);
    m.disk.add(`${DESKTOP}/b.txt`);
    await undo(m);
    expect(m.notices.texts.at(-1)).toBe("Something with that name already exists");
    expect(m.disk.has(`${DESKTOP}/a.txt`) && m.disk.has(`${DESKTOP}/b.txt`)).toBe(true);
  });

  it("with an empty stack says there is nothing to undo", async () => {
    const m = desk();
    await undo(m);
    expect(m.notices.texts).toEqual(["Nothing to undo"]);
  });

  it("that fails part-way keeps what it took back, and the layout names what is on disk", async () => {
    const m = desk();
    await dropItems(m.access, "desk", [`${PORTAL}/report.pdf`, `${PORTAL}/notes.txt`], "p", POINT);
    let steps = 0;
    m.disk.failNext = () => ++steps === 2;
    await undo(m);
    // Newest first: notes.txt went back, report.pdf's move back failed.
    // Back in its portal's folder, notes.txt has no place on the desk, as
    // before the drop.
    expect(m.disk.has(`${PORTAL}/notes.txt`)).toBe(true);
    expect(m.disk.has(`${DESKTOP}/report.pdf`)).toBe(true);
    expect(Object.keys(m.layout.value.loose)).toEqual([`${DESKTOP}/report.pdf`]);
    expect(m.notices.texts.at(-1)).toBe(errorText(INJECTED));
    expect(m.undo).toEqual([]);
  });

  it("keeps at most 50 entries, dropping the oldest", async () => {
    const m = desk();
    for (let i = 0; i < 51; i++) {
      await dropItems(m.access, "desk", [`${DESKTOP}/a.txt`], "loose", { x: 100 + 4 * i, y: 300 });
    }
    expect(m.undo).toHaveLength(50);
    for (let i = 0; i < 50; i++) await undo(m);
    // The oldest drop, out of the fence, was dropped from the stack: the
    // layout comes back to its first drop, not to before it.
    expect(m.layout.value.fences[0]?.items).toEqual([]);
    expect(m.layout.value.loose[`${DESKTOP}/a.txt`]?.x).toBe(56);
    await undo(m);
    expect(m.notices.texts.at(-1)).toBe("Nothing to undo");
  });
});

describe("big file actions", () => {
  const names = Array.from({ length: 300 }, (_, i) => `f${i}.txt`);

  function bigDesk(): ModelDesk {
    const d = new ModelDisk([DESKTOP, PORTAL, OTHER_DEVICE]);
    for (const name of names) d.add(`${DESKTOP}/${name}`);
    // Every third file is placed on the desk, the rest in a fence.
    const m = modelDesk(d, [
      groupFence("g", { items: names.filter((_, i) => i % 3 !== 0).map((n) => `${DESKTOP}/${n}`) }),
    ]);
    names.forEach((name, i) => {
      if (i % 3 === 0) m.layout.value.loose[`${DESKTOP}/${name}`] = { m: 0, x: i, y: i };
    });
    return m;
  }
  const paths = names.map((n) => `${DESKTOP}/${n}`);

  it("go to the host in batches, each item's outcome known, and their undo too", async () => {
    const m = bigDesk();
    const before = m.layout.snapshot();
    await dropItems(m.access, `folder:${PORTAL}`, paths, "loose", POINT);
    expect(names.every((n) => m.disk.has(`${PORTAL}/${n}`))).toBe(true);
    expect(m.disk.calls).toBeLessThan(10);
    expect(m.notices.texts).toEqual([`moves: ${Array(300).fill("move").join(",")}`]);
    m.disk.calls = 0;
    await undo(m);
    expect(names.every((n) => m.disk.has(`${DESKTOP}/${n}`))).toBe(true);
    expect(m.disk.calls).toBeLessThan(10);
    expect(m.layout.value).toEqual(before);
    expect(m.notices.texts.at(-1)).toBe("Undone");
  });

  it("that fail part-way keep exactly what the host did, in the layout and the undo entry", async () => {
    const m = bigDesk();
    let steps = 0;
    m.disk.failNext = () => ++steps === 101;
    await dropItems(m.access, `folder:${PORTAL}`, paths, "loose", POINT);
    m.disk.failNext = () => false;
    const moved = names.filter((n) => m.disk.has(`${PORTAL}/${n}`));
    expect(moved).toEqual(names.slice(0, 100));
    expect(m.undo.at(-1)).toMatchObject({ kind: "move" });
    expect((m.undo.at(-1) as { moves: unknown[] }).moves).toHaveLength(100);
    // The moved files' places are let go, the others' kept.
    expect(Object.hasOwn(m.layout.value.loose, `${DESKTOP}/f0.txt`)).toBe(false);
    expect(Object.hasOwn(m.layout.value.loose, `${DESKTOP}/f102.txt`)).toBe(true);
    expect(m.notices.texts.at(-1)).toBe(errorText(INJECTED));
  });

  it("stop at a cancel after the batch under way, reporting what was done", async () => {
    const m = bigDesk();
    m.notices.cancelAfter = 1;
    await dropItems(m.access, `folder:${PORTAL}`, paths, "loose", POINT);
    const moved = names.filter((n) => m.disk.has(`${PORTAL}/${n}`));
    expect(moved.length).toBeGreaterThan(0);
    expect(moved.length).toBeLessThan(names.length);
    expect(moved).toEqual(names.slice(0, moved.length));
    expect((m.undo.at(-1) as { moves: unknown[] }).moves).toHaveLength(moved.length);
    expect(m.notices.texts).toEqual([`moves: ${Array(moved.length).fill("move").join(",")}`]);
  });

  it("whose undo is cancelled take back the rest with the next undo", async () => {
    const m = bigDesk();
    const before = m.layout.snapshot();
    await dropItems(m.access, `folder:${PORTAL}`, paths, "loose", POINT);
    m.notices.cancelAfter = 1;
    await undo(m);
    const back = names.filter((n) => m.disk.has(`${DESKTOP}/${n}`));
    expect(back.length).toBeGreaterThan(0);
    expect(back.length).toBeLessThan(names.length);
    expect(m.notices.texts.at(-1)).toBe(
      `Undo stopped: ${back.length} items taken back; Undo again takes back the rest`,
    );
    m.notices.cancelAfter = null;
    await undo(m);
    expect(names.every((n) => m.disk.has(`${DESKTOP}/${n}`))).toBe(true);
    expect(m.layout.value).toEqual(before);
    expect(m.notices.texts.at(-1)).toBe("Undone");
  });
});
