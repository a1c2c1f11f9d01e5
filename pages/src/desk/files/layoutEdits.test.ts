import { describe, expect, it } from "vitest";
import { normalizeLayout } from "../../shared";
import { groupFence } from "../../shared/testFixtures";
import { deskPlacement, dropGonePlaces, forgetPaths, isOnDesktopFolder } from "./layoutEdits";

const CELL = { w: 88, h: 92 };
const VIEW = { w: 1280, h: 800 };

describe("tiles dropped on the bare desk", () => {
  it.each([
    // [case, point, count, places]
    ["one tile is centred on the point, on the 4 px grid", { x: 400, y: 300 }, 1, [[356, 256]]],
    ["halves round upward onto the grid", { x: 402, y: 302 }, 1, [[360, 256]]],
    ["just below a half rounds down", { x: 401, y: 301 }, 1, [[356, 256]]],
    [
      "four to a row, one cell apart, then the next row",
      { x: 400, y: 300 },
      6,
      [
        [356, 256],
        [444, 256],
        [532, 256],
        [620, 256],
        [356, 348],
        [444, 348],
      ],
    ],
    [
      "clamped inside the top-left corner",
      { x: 10, y: 10 },
      2,
      [
        [0, 0],
        [56, 0],
      ],
    ],
    [
      "clamped inside the right and bottom edges",
      { x: 1270, y: 790 },
      2,
      [
        [1192, 708],
        [1192, 708],
      ],
    ],
  ] as const)("%s", (_, point, count, places) => {
    expect(deskPlacement(point, count, CELL, VIEW).map((p) => [p.x, p.y])).toEqual(places);
  });
});

describe("forgetting paths", () => {
  it("removes them from every fence and their loose places, and never a file named in other letter case", () => {
    const layout = normalizeLayout({
      fences: [
        groupFence("g1", { items: ["/d/A.txt", "/d/a.txt", "/d/b.txt"] }),
        groupFence("g2", { items: ["/d/a.TXT", "/d/c.txt", "/d/a.txt"] }),
      ],
      loose: { "/d/a.txt": { m: 0, x: 1, y: 2 }, "/d/A.TXT": { m: 0, x: 3, y: 4 } },
    });
    forgetPaths(layout, ["/d/a.txt"]);
    expect(layout.fences.map((f) => f.items)).toEqual([
      ["/d/A.txt", "/d/b.txt"],
      ["/d/a.TXT", "/d/c.txt"],
    ]);
    expect(Object.keys(layout.loose)).toEqual(["/d/A.TXT"]);
  });

  it("lets go only of places of items that are gone and that the current layout lacks", () => {
    const restored = normalizeLayout({
      loose: {
        "/d/here": { m: 0, x: 0, y: 0 },
        "/d/gone": { m: 0, x: 0, y: 0 },
        "/d/kept": { m: 1, x: 0, y: 0 },
      },
    });
    const current = normalizeLayout({ loose: { "/d/kept": { m: 1, x: 5, y: 5 } } });
    dropGonePlaces(restored, [{ path: "/d/here" }], current);
    expect(Object.keys(restored.loose)).toEqual(["/d/here", "/d/kept"]);
  });
});

describe("whether an item lies in the desktop folders", () => {
  const known = {
    desktop: "/home/ada/Desktop",
    public_desktop: "/srv/Public Desktop",
    downloads: "",
    documents: "",
    pictures: "",
    home: "/home/ada",
  };
  it.each([
    ["a shell item", "::{645FF040-5081-101B-9EC6-08002B30309D}", known, true],
    ["a file in the Desktop folder", "/home/ada/Desktop/a.txt", known, true],
    [
      "a file in a folder named like the Desktop in other letter case",
      "/home/ada/desktop/a.txt",
      known,
      false,
    ],
    ["a file in the Public Desktop folder", "/srv/Public Desktop/b.txt", known, true],
    ["a file below the Desktop folder", "/home/ada/Desktop/sub/a.txt", known, false],
    ["a file elsewhere", "/home/ada/Downloads/a.txt", known, false],
    ["a file while the folders are not known", "/home/ada/Desktop/a.txt", null, false],
    ["a file when there is no Public Desktop", "/x", { ...known, public_desktop: "" }, false],
  ] as const)("%s", (_, path, folders, expected) => {
    expect(isOnDesktopFolder(path, folders)).toBe(expected);
  });
});
