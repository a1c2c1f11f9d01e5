import { describe, expect, it } from "vitest";
import { entry, folder } from "../../shared/testFixtures";
import { autoSortFenceSize, groupForAutoSort, planAutoSort } from "./autoSortPlan";

const medium = { w: 88, h: 92 };
const app = (n: string) => entry({ name: `${n}.exe` });
const doc = (n: string) => entry({ name: `${n}.pdf` });
const img = (n: string) => entry({ name: `${n}.png` });

describe("groupForAutoSort", () => {
  const groups = (items: ReturnType<typeof entry>[]) =>
    [...groupForAutoSort(items)].map(([c, list]) => [c, list.map((i) => i.name)]);

  it.each([
    [
      "one app, one document and three images",
      [app("a"), doc("d"), img("1"), img("2"), img("3")],
      [
        ["images", ["1.png", "2.png", "3.png"]],
        ["other", ["a.exe", "d.pdf"]],
      ],
    ],
    ["a single document keeps its own group", [doc("d")], [["documents", ["d.pdf"]]]],
    ["two lone categories end in other", [app("a"), doc("d")], [["other", ["a.exe", "d.pdf"]]]],
    [
      "lone items join an existing other group after its own",
      [entry({ name: "x.zzz" }), entry({ name: "y.zzz" }), folder("f"), img("1"), img("2")],
      [
        ["other", ["x.zzz", "y.zzz", "f"]],
        ["images", ["1.png", "2.png"]],
      ],
    ],
  ])("%s", (_, items, expected) => {
    expect(groups(items)).toEqual(expected);
  });
});

describe("autoSortFenceSize", () => {
  it.each([
    [17, medium, { w: 378, h: 420 }],
    [1, medium, { w: 198, h: 34 + 94 + 18 }],
    [4, { w: 76, h: 74 }, { w: 2 * 78 + 18, h: 34 + 2 * 76 + 18 }],
    [9, { w: 104, h: 112 }, { w: 3 * 106 + 18, h: 34 + 3 * 114 + 18 }],
  ])("%i items in %o cells", (n, cell, expected) => {
    expect(autoSortFenceSize(n, cell)).toEqual(expected);
  });
});

describe("planAutoSort", () => {
  it("makes fences in category order, placed from the right edge without overlap", () => {
    let id = 0;
    const fences = planAutoSort({
      candidates: [img("1"), img("2"), app("a"), app("b"), doc("d1"), doc("d2")],
      occupied: [{ x: 12, y: 12, w: 88, h: 92 }],
      viewport: { w: 1280, h: 720 },
      cell: medium,
      monitor: 1,
      title: (c) => `t-${c}`,
      newId: () => `f${++id}`,
    });
    expect(fences.map((f) => [f.id, f.title, f.hue, f.monitor, f.sort, f.iconSize])).toEqual([
      ["f1", "t-apps", 215, 1, "name", "auto"],
      ["f2", "t-documents", 150, 1, "name", "auto"],
      ["f3", "t-images", 300, 1, "name", "auto"],
    ]);
    expect(fences[0]).toMatchObject({
      x: 1280 - 198 - 24,
      y: 16,
      w: 198,
      h: 146,
      items: [app("a").path, app("b").path],
    });
    // Each later fence keeps 12 px below the one before.
    expect(fences[1]!.y).toBeGreaterThanOrEqual(16 + 146 + 12);
  });
});
