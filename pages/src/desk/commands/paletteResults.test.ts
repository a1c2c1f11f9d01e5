import { describe, expect, it } from "vitest";
import { entry } from "../../shared/testFixtures";
import { moveActiveRow, paletteResults, type PaletteItem } from "./paletteResults";

const item = (label: string, where = "Desktop"): PaletteItem => ({
  item: entry({ name: `${label}.txt`, label, path: `/d/${label}.txt` }),
  where,
});

describe("paletteResults", () => {
  const items = ["Trash", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"].map((l) => item(l));

  it("lists the first 8 items in list order for a blank query", () => {
    expect(paletteResults(items, "   ").map((r) => r.item.label)).toEqual([
      "Trash",
      "a1",
      "a2",
      "a3",
      "a4",
      "a5",
      "a6",
      "a7",
    ]);
  });

  it("orders matches by score and keeps list order on ties", () => {
    const list = [item("Notes old"), item("budget"), item("Notes new"), item("my notes")];
    // "Notes old" and "Notes new" score the same (same position, same length).
    expect(paletteResults(list, "notes").map((r) => r.item.label)).toEqual([
      "Notes old",
      "Notes new",
      "my notes",
    ]);
  });

  it("leaves out items that do not match and keeps at most 8", () => {
    const many = Array.from({ length: 12 }, (_, i) => item(`report ${i}`));
    expect(paletteResults([item("zzz"), ...many], "report")).toHaveLength(8);
    expect(paletteResults([item("zzz")], "report")).toEqual([]);
  });
});

describe("moveActiveRow", () => {
  it.each([
    [0, 3, "ArrowDown", 1],
    [2, 3, "ArrowDown", 2],
    [1, 3, "ArrowUp", 0],
    [0, 3, "ArrowUp", 0],
    [0, 0, "ArrowDown", 0],
  ] as const)("from row %i of %i, %s gives %i", (active, count, key, expected) => {
    expect(moveActiveRow(active, count, key)).toBe(expected);
  });
});
