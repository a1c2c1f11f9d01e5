import { beforeEach, describe, expect, it } from "vitest";
import { i18n } from "../../shared";
import { entry, folder } from "../../shared/testFixtures";
import { autoSort } from "./autoSort";
import { RECYCLE_BIN } from "../tiles/markers";
import { ruleFence, sortFixture } from "../testing/sortFixture";

const bin = entry({ path: RECYCLE_BIN, name: "Recycle Bin", ext: "", virt: true });
const img = (n: string) => entry({ name: `${n}.png` });

beforeEach(() => {
  i18n.locale = "en";
});

describe("autoSort", () => {
  it("makes the category fences in one change with one undo entry that restores the layout", () => {
    const items = [
      entry({ name: "a.exe" }),
      entry({ name: "d.pdf" }),
      img("1"),
      img("2"),
      img("3"),
    ];
    const f = sortFixture(items, {
      loose: { [items[2]!.path]: { m: 0, x: 300, y: 300 } },
    });
    const before = f.access.layout.snapshot();

    expect(autoSort(f.access)).toBe(2);

    const fences = f.access.layout.value.fences;
    expect(fences.map((x) => [x.title, x.items])).toEqual([
      ["Images", [items[2]!.path, items[3]!.path, items[4]!.path]],
      ["Other", [items[0]!.path, items[1]!.path]],
    ]);
    expect(fences.map((x) => [x.kind, x.sort, x.iconSize, x.hue, x.monitor])).toEqual([
      ["group", "name", "auto", 300, 0],
      ["group", "name", "auto", -1, 0],
    ]);
    expect(f.access.layout.value.loose).toEqual({});
    expect(f.undo).toEqual([{ kind: "layout", before }]);
    expect(f.texts).toEqual(["Your desktop is sorted into 2 fences. Ctrl+Z undoes."]);
  });

  it("takes neither the Recycle Bin nor items of group fences, and keeps the bin's cell free", () => {
    const held = img("held");
    const items = [bin, held, folder("f1"), folder("f2")];
    const f = sortFixture(items, { fences: [ruleFence("g", {}, [held.path])] });

    autoSort(f.access);

    const made = f.access.layout.value.fences.slice(1);
    expect(made.map((x) => x.items)).toEqual([[items[2]!.path, items[3]!.path]]);
    // The first free spot would be the top-left corner, where the bin's tile stands.
    const { x, y } = made[0]!;
    const overlapsBin = x < 12 + 88 && y < 12 + 92;
    expect(overlapsBin).toBe(false);
  });

  it("keeps clear of this monitor's fences, rolled ones only by their header", () => {
    const rolled = { ...ruleFence("r"), x: 12, y: 12, w: 400, h: 600, rolled: true };
    const f = sortFixture([img("1"), img("2")], { fences: [rolled] });
    autoSort(f.access);
    const made = f.access.layout.value.fences[1]!;
    const overlaps =
      made.x < 12 + 400 && made.y < 12 + 34 && made.x + made.w > 12 && made.y + made.h > 12;
    expect(overlaps).toBe(false);
    expect(made.y).toBeLessThan(600);
  });

  const lone = img("1");
  it.each([
    ["an empty desktop", [], []],
    ["only the Recycle Bin", [bin], []],
    ["everything already in group fences", [lone], [ruleFence("g", {}, [lone.path])]],
  ])("with %s says there is nothing to sort and changes nothing", (_, items, fences) => {
    const f = sortFixture(items, { fences });
    const before = f.access.layout.snapshot();
    expect(autoSort(f.access)).toBe(0);
    expect(f.access.layout.value).toEqual(before);
    expect(f.undo).toEqual([]);
    expect(f.texts).toEqual(["There is nothing unsorted on the desktop."]);
  });
});
