import { describe, expect, it } from "vitest";
import { entry, folder, groupFence } from "../../shared/testFixtures";
import { desktopByPath, fenceItems, groupedPaths } from "./fenceItems";

const a = entry({ name: "a.txt", modified: 3 });
const b = entry({ name: "b.txt", modified: 1 });
const sub = folder("Sub");
const byPath = desktopByPath([a, b, sub]);

describe("fenceItems", () => {
  it("shows a group's stored paths found on the desktop, in manual order", () => {
    const fence = groupFence("g", { items: [b.path, "/gone/x.txt", a.path] });
    expect(fenceItems(fence, byPath, undefined).map((i) => i.name)).toEqual(["b.txt", "a.txt"]);
    // The missing path stays stored.
    expect(fence.items).toHaveLength(3);
  });

  it("shows an item stored twice once", () => {
    const fence = groupFence("g", { items: [a.path, a.path] });
    expect(fenceItems(fence, byPath, undefined)).toEqual([a]);
  });

  it.each([
    { sort: "manual", want: ["Sub", "a.txt", "b.txt"] },
    { sort: "name", want: ["Sub", "a.txt", "b.txt"] },
    { sort: "date", want: ["a.txt", "b.txt", "Sub"] },
  ] as const)(
    "sorts a portal's listing by $sort (a custom order means by name)",
    ({ sort, want }) => {
      const fence = groupFence("p", { kind: "portal", sort, portal: { root: "/x", sub: "" } });
      const portal = { dir: "/x", items: [b, { ...sub, modified: 0 }, a], missing: false };
      expect(fenceItems(fence, byPath, portal).map((i) => i.name)).toEqual(want);
    },
  );

  it("shows nothing for a portal not yet listed or a widget", () => {
    const portal = groupFence("p", { kind: "portal", portal: { root: "/x", sub: "" } });
    const widget = groupFence("w", { kind: "widget", widget: "aquarium", items: [a.path] });
    expect(fenceItems(portal, byPath, undefined)).toEqual([]);
    expect(fenceItems(widget, byPath, undefined)).toEqual([]);
  });

  it("counts only group fences' members as grouped", () => {
    const grouped = groupedPaths(
      [
        groupFence("g", { items: [a.path, "/gone/x.txt", 7 as unknown as string] }),
        groupFence("p", { kind: "portal", items: [b.path] }),
      ],
      byPath,
    );
    expect([...grouped]).toEqual([a.path]);
  });

  // Linux keeps names that differ only in letter case apart: each is a file of its own.
  describe("with two files whose names differ only in letter case", () => {
    const upper = entry({ name: "A.txt" });
    const both = desktopByPath([a, upper, b]);
    it.each([
      { stored: [a.path], shows: ["a.txt"], grouped: [a.path] },
      { stored: [upper.path], shows: ["A.txt"], grouped: [upper.path] },
      { stored: [a.path, upper.path], shows: ["a.txt", "A.txt"], grouped: [a.path, upper.path] },
      // A path in another letter case names neither, though it looks like them.
      { stored: [a.path.toUpperCase()], shows: [], grouped: [] },
      { stored: ["/home/ada/Desktop/B.txt"], shows: [], grouped: [] },
    ])("a fence holding $stored shows $shows and leaves the other on the desk", (c) => {
      const fence = groupFence("g", { items: c.stored });
      expect(fenceItems(fence, both, undefined).map((i) => i.name)).toEqual(c.shows);
      expect([...groupedPaths([fence], both)]).toEqual(c.grouped);
    });
  });
});
