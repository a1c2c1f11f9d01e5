import { describe, expect, it } from "vitest";
import { sortEntries } from "./sorting";
import { entry, folder } from "./testFixtures";

const labels = (list: { label: string }[]) => list.map((e) => e.label);

describe("sortEntries", () => {
  const items = [
    entry({ name: "file10.txt", label: "file10", modified: 300 }),
    folder("zeta", { modified: 100 }),
    entry({ name: "file2.txt", label: "file2", modified: 400 }),
    entry({ name: "Äpple.png", label: "Äpple", ext: "png", modified: 200 }),
    folder("Alpha", { modified: 500 }),
  ];

  it.each([
    ["name", ["Alpha", "zeta", "Äpple", "file2", "file10"]],
    ["type", ["Alpha", "zeta", "Äpple", "file2", "file10"]],
    ["date", ["Alpha", "file2", "file10", "Äpple", "zeta"]],
  ])("by %s", (mode, expected) => {
    // "Ä" compares like "A" at base sensitivity in the default collation.
    expect(labels(sortEntries(items, mode))).toEqual(expected);
  });

  it("orders by extension before label when sorting by type", () => {
    const list = [
      entry({ name: "b.txt", label: "b" }),
      entry({ name: "a.txt", label: "a" }),
      entry({ name: "c.md", label: "c" }),
    ];
    expect(labels(sortEntries(list, "type"))).toEqual(["c", "a", "b"]);
  });

  it("ignores letter case and keeps the input order of equal labels", () => {
    const list = [
      entry({ path: "/1", label: "Report" }),
      entry({ path: "/2", label: "report" }),
      entry({ path: "/3", label: "REPORT" }),
    ];
    expect(sortEntries(list, "name").map((e) => e.path)).toEqual(["/1", "/2", "/3"]);
  });

  it("keeps the input order of equal times", () => {
    const list = [
      entry({ path: "/1", modified: 5 }),
      folder("f", { path: "/2", modified: 5 }),
      entry({ path: "/3", modified: 5 }),
    ];
    expect(sortEntries(list, "date").map((e) => e.path)).toEqual(["/1", "/2", "/3"]);
  });

  it.each(["manual", "anything else"])(
    "in %j order follows the list, others after in base order",
    (mode) => {
      const list = [
        entry({ path: "/d/c", label: "c" }),
        entry({ path: "/d/z", label: "z" }),
        folder("y", { path: "/d/y" }),
        entry({ path: "/d/B", label: "B" }),
        entry({ path: "/d/a", label: "a" }),
      ];
      expect(labels(sortEntries(list, mode, ["/d/a", "/d/missing", "/d/B", "/d/a"]))).toEqual([
        "a",
        "B",
        "y",
        "c",
        "z",
      ]);
    },
  );

  it("takes a path of the manual order in other letter case for another file", () => {
    const list = [entry({ path: "/d/b", label: "b" }), entry({ path: "/d/a", label: "a" })];
    expect(labels(sortEntries(list, "manual", ["/d/B", "/d/a"]))).toEqual(["a", "b"]);
  });

  it("passes over entries of the manual order that are not paths", () => {
    // A fence's stored items may hold anything; only paths take part.
    const order = JSON.parse('[null, "/d/b", 7, "/d/a"]') as string[];
    const list = [entry({ path: "/d/a", label: "a" }), entry({ path: "/d/b", label: "b" })];
    expect(labels(sortEntries(list, "manual", order))).toEqual(["b", "a"]);
  });

  it("leaves the input list as it was", () => {
    const list = [entry({ label: "b" }), entry({ label: "a" })];
    const sorted = sortEntries(list, "name");
    expect(labels(list)).toEqual(["b", "a"]);
    expect(sorted).not.toBe(list);
  });
});
