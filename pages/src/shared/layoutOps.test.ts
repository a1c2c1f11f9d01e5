import { afterEach, describe, expect, it, vi } from "vitest";
import { normalizeLayout, type FenceRecord, type LayoutDoc } from "./layoutDoc";
import { newFenceId, renameInLayout, switchSetup } from "./layoutOps";
import { groupFence } from "./testFixtures";

function fence(id: string, x: number, overrides: Partial<FenceRecord> = {}): FenceRecord {
  return groupFence(id, { x, y: 16, ...overrides });
}

function layout(overrides: Partial<LayoutDoc> = {}): LayoutDoc {
  return { ...normalizeLayout(null), ...overrides };
}

const A = "1920x1080@0,0*1.00";
const B = "1920x1080@0,0*1.00|2560x1440@1920,0*1.50";

afterEach(() => vi.restoreAllMocks());

describe("newFenceId", () => {
  it("is random base-36 digits and the clock's last four", () => {
    vi.spyOn(Math, "random").mockReturnValue(0.5);
    vi.spyOn(Date, "now").mockReturnValue(1_700_000_000_000);
    expect(newFenceId()).toBe("i" + (1_700_000_000_000).toString(36).slice(-4));
  });

  it("is twelve lower-case letters and digits as a rule", () => {
    vi.spyOn(Math, "random").mockReturnValue(0.123456789);
    expect(newFenceId()).toMatch(/^[0-9a-z]{12}$/);
  });
});

describe("switchSetup", () => {
  it("changes nothing for the arrangement the layout already has", () => {
    const doc = layout({ setup: A, fences: [fence("f", 100)] });
    const before = structuredClone(doc);
    expect(switchSetup(doc, A)).toBe(false);
    expect(doc).toEqual(before);
  });

  it("only records the key the first time, with nothing saved", () => {
    const doc = layout({ fences: [fence("f", 100)] });
    expect(switchSetup(doc, A)).toBe(true);
    expect(doc.setup).toBe(A);
    expect(doc.setups).toEqual({});
    expect(doc.fences[0]?.x).toBe(100);
  });

  it("saves the geometry under the old key and replaces an earlier entry", () => {
    const doc = layout({
      setup: A,
      fences: [fence("f", 100, { monitor: 1, rolled: true, items: ["/d/x"] })],
      loose: { "/d/a": { m: 0, x: 12, y: 12 } },
      setups: { [A]: { fences: { old: fence("old", 5) }, loose: {} } },
    });
    switchSetup(doc, B);
    expect(doc.setups?.[A]).toEqual({
      fences: { f: { monitor: 1, x: 100, y: 16, w: 360, h: 240, rolled: true } },
      loose: { "/d/a": { m: 0, x: 12, y: 12 } },
    });
    // The saved positions are copies, not the live records.
    doc.loose["/d/a"]!.x = 500;
    expect(doc.setups?.[A]?.loose["/d/a"]?.x).toBe(12);
  });

  it("restores each fence's geometry on the way back", () => {
    const doc = layout({
      setup: A,
      fences: [fence("f", 100), fence("g", 500, { rolled: true })],
    });
    switchSetup(doc, B);
    Object.assign(doc.fences[0]!, { x: 1900, y: 300, w: 200, h: 100, monitor: 1, rolled: true });
    Object.assign(doc.fences[1]!, { x: 40, rolled: false, title: "Renamed on B" });
    expect(switchSetup(doc, A)).toBe(true);
    expect(doc.fences).toEqual([
      fence("f", 100),
      fence("g", 500, { rolled: true, title: "Renamed on B" }),
    ]);
    expect(doc.setup).toBe(A);
  });

  it("keeps fences made on the other arrangement and does not bring back deleted ones", () => {
    const doc = layout({ setup: A, fences: [fence("f", 100), fence("gone", 300)] });
    switchSetup(doc, B);
    doc.fences = [doc.fences[0]!, fence("new", 900, { monitor: 1 })];
    switchSetup(doc, A);
    expect(doc.fences.map((f) => [f.id, f.x, f.monitor])).toEqual([
      ["f", 100, 0],
      ["new", 900, 1],
    ]);
  });

  it("restores loose positions only for the items that exist now", () => {
    const doc = layout({
      setup: A,
      loose: { "/d/a": { m: 0, x: 12, y: 12 }, "/d/gone": { m: 0, x: 12, y: 104 } },
    });
    switchSetup(doc, B);
    doc.loose = {
      "/d/a": { m: 1, x: 300, y: 300 },
      "/d/new": { m: 1, x: 400, y: 400 },
    };
    switchSetup(doc, A);
    expect(doc.loose).toEqual({
      "/d/a": { m: 0, x: 12, y: 12 },
      "/d/new": { m: 1, x: 400, y: 400 },
    });
  });

  it("saves nothing under an empty arrangement key", () => {
    const doc = layout({
      setup: "",
      fences: [fence("f", 100)],
      loose: { "/d/a": { m: 0, x: 12, y: 12 } },
    });
    expect(switchSetup(doc, A)).toBe(true);
    expect(doc.setups).toEqual({});
    expect(doc.setup).toBe(A);
  });

  it("restores an arrangement saved earlier when coming from none", () => {
    const doc = layout({
      fences: [fence("f", 100)],
      setups: {
        [A]: { fences: { f: { monitor: 0, x: 7, y: 8, w: 9, h: 10, rolled: true } }, loose: {} },
      },
    });
    expect(switchSetup(doc, A)).toBe(true);
    expect(doc.fences[0]).toMatchObject({ x: 7, y: 8, w: 9, h: 10, rolled: true });
  });
});

describe("renameInLayout", () => {
  it("follows the old path in fence items, and not another file named in other letter case", () => {
    const doc = layout({
      fences: [
        fence("f", 0, { items: ["/d/Report.pdf", "/d/other"] }),
        fence("g", 0, { items: ["/d/report.pdf"] }),
      ],
    });
    expect(renameInLayout(doc, "/d/report.pdf", "/d/Final.pdf")).toBe(doc);
    expect(doc.fences.map((f) => f.items)).toEqual([
      ["/d/Report.pdf", "/d/other"],
      ["/d/Final.pdf"],
    ]);
  });

  it.each([
    ["spelled exactly", "/d/a.txt", { "/d/b.txt": { m: 0, x: 1, y: 2 } }],
    ["in other letter case", "/d/A.txt", { "/d/a.txt": { m: 0, x: 1, y: 2 } }],
    ["unknown", "/d/none", { "/d/a.txt": { m: 0, x: 1, y: 2 } }],
  ])("moves a loose position only when the old path is %s", (_case, oldPath, loose) => {
    const doc = layout({ loose: { "/d/a.txt": { m: 0, x: 1, y: 2 } } });
    renameInLayout(doc, oldPath, "/d/b.txt");
    // Strict, so that a key added with no position counts as a difference.
    expect(doc.loose).toStrictEqual(loose);
  });

  it("follows a rename that changes only the letter case", () => {
    const doc = layout({
      fences: [fence("f", 0, { items: ["/d/a.txt"] })],
      loose: { "/d/a.txt": { m: 0, x: 1, y: 2 } },
    });
    renameInLayout(doc, "/d/a.txt", "/d/A.txt");
    expect(doc.fences[0]?.items).toEqual(["/d/A.txt"]);
    expect(doc.loose).toStrictEqual({ "/d/A.txt": { m: 0, x: 1, y: 2 } });
  });

  it("passes over items that are not paths in a stored fence", () => {
    const doc = normalizeLayout({
      fences: [{ id: "f", kind: "group", items: [null, "/d/a.txt", 7] }],
    });
    renameInLayout(doc, "/d/a.txt", "/d/b.txt");
    expect(doc.fences[0]?.items).toEqual([null, "/d/b.txt", 7]);
  });

  it("keeps the loose position when the path does not change", () => {
    const doc = layout({ loose: { "/d/a": { m: 0, x: 1, y: 2 } } });
    renameInLayout(doc, "/d/a", "/d/a");
    expect(doc.loose).toEqual({ "/d/a": { m: 0, x: 1, y: 2 } });
  });
});
