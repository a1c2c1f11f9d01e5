import { describe, expect, it } from "vitest";
import { normalizeLayout, portalsRepaired } from "./layoutDoc";

const EMPTY = { version: 1, fences: [], loose: {}, hidden: false };

describe("normalizeLayout", () => {
  it.each([null, undefined, 3, "layout", [], [{ fences: [] }]])(
    "reads %j as an empty layout",
    (s) => {
      expect(normalizeLayout(s)).toEqual(EMPTY);
      expect(Object.keys(normalizeLayout(s))).toEqual(["version", "fences", "loose", "hidden"]);
    },
  );

  it("keeps only fences with a text id", () => {
    const layout = normalizeLayout({
      fences: [{ kind: "group" }, null, { id: 7 }, "f", [], { id: "a1", kind: "group" }],
    });
    expect(layout.fences.map((f) => f.id)).toEqual(["a1"]);
  });

  it.each([
    ["fences", { fences: { id: "x" } }],
    ["loose", { loose: [1, 2] }],
    ["loose", { loose: null }],
    ["loose", { loose: "x" }],
  ])("replaces a %s that is not of its kind", (_key, stored) => {
    expect(normalizeLayout(stored)).toEqual(EMPTY);
  });

  it.each([
    ["hue text", { hue: "red" }, { hue: -1 }],
    ["hue number", { hue: 0 }, { hue: 0 }],
    ["sort null", { sort: null }, { sort: "manual" }],
    ["sort kept", { sort: "date" }, { sort: "date" }],
    ["rolled 1", { rolled: 1 }, { rolled: true }],
    ["rolled absent", {}, { rolled: false }],
    ["iconSize null", { iconSize: null }, { iconSize: "auto" }],
    ["iconSize kept", { iconSize: "large" }, { iconSize: "large" }],
    ["items not a list", { items: "a" }, { items: [] }],
    ["items kept", { items: ["/a"] }, { items: ["/a"] }],
    ["monitor null", { monitor: null }, { monitor: 0 }],
    ["monitor kept", { monitor: 2 }, { monitor: 2 }],
    ["monitor text", { monitor: "1" }, { monitor: 0 }],
    ["monitor negative", { monitor: -1 }, { monitor: 0 }],
    ["title number", { title: 42 }, { title: "" }],
    ["title absent", {}, { title: "" }],
    ["place as text", { x: "10", y: null }, { x: 0, y: 0 }],
    ["place negative kept", { x: -20, y: 5.5 }, { x: -20, y: 5.5 }],
    ["size as text", { w: "300", h: {} }, { w: 360, h: 240 }],
    ["size not positive", { w: -5, h: 0 }, { w: 360, h: 240 }],
    ["size beyond any number", { w: 1e400, h: -1e400 }, { w: 360, h: 240 }],
    ["size kept", { w: 500, h: 90 }, { w: 500, h: 90 }],
  ])("repairs a fence: %s", (_case, fields, expected) => {
    const [fence] = normalizeLayout({ fences: [{ id: "f", ...fields }] }).fences;
    expect(fence).toMatchObject(expected);
  });

  it.each([
    ["a text", "/d"],
    ["null", null],
    ["folders that are no texts", { root: 5, sub: null }],
    ["a missing sub-folder", { root: "/d" }],
  ])("reads a portal's folders given as %s as no folder", (_case, portal) => {
    const [fence] = normalizeLayout({ fences: [{ id: "f", kind: "portal", portal }] }).fences;
    expect(fence?.portal).toEqual({ root: "", sub: "" });
  });

  it.each([
    ["below the root", { root: "/d", sub: "/d/x/y" }, { root: "/d", sub: "/d/x/y" }],
    ["within the root", { root: "/d", sub: "/d" }, { root: "/d", sub: "/d" }],
    [
      "outside the root, named like it in other letter case",
      { root: "/d", sub: "/D" },
      { root: "/d", sub: "/d" },
    ],
    [
      "outside the root, below a folder named like it",
      { root: "/d", sub: "/D/x" },
      { root: "/d", sub: "/d" },
    ],
    ["no sub-folder", { root: "/d", sub: "" }, { root: "/d", sub: "" }],
    ["anywhere below the root folder", { root: "/", sub: "/etc" }, { root: "/", sub: "/etc" }],
    ["outside the root", { root: "/d", sub: "/etc" }, { root: "/d", sub: "/d" }],
    [
      "beside the root, its name a start of it",
      { root: "/d", sub: "/dx" },
      { root: "/d", sub: "/d" },
    ],
    ["with no root", { root: "", sub: "/etc" }, { root: "", sub: "" }],
    [
      "climbing out of the root with ..",
      { root: "/home/u/Documents", sub: "/home/u/Documents/../outside" },
      { root: "/home/u/Documents", sub: "/home/u/Documents" },
    ],
    [
      "climbing back into the root with .., which a link on the way could lead elsewhere",
      { root: "/d", sub: "/d/link/../x" },
      { root: "/d", sub: "/d" },
    ],
    ["with a trailing separator", { root: "/d", sub: "/d/x/" }, { root: "/d", sub: "/d/x/" }],
  ])("keeps a portal's sub-folder only %s", (_case, portal, expected) => {
    const [fence] = normalizeLayout({ fences: [{ id: "f", kind: "portal", portal }] }).fences;
    expect(fence?.portal).toEqual(expected);
  });

  it.each([
    ["a portal that climbs out of its root", { root: "/d", sub: "/d/../e" }, true],
    ["a portal outside its root", { root: "/d", sub: "/e" }, true],
    ["a portal below its root", { root: "/d", sub: "/d/x" }, false],
    ["a portal at its root", { root: "/d", sub: "" }, false],
  ])("counts %s as repaired: %s", (_case, portal, repaired) => {
    const stored = { fences: [{ id: "g" }, { id: "p", kind: "portal", portal }] };
    expect(portalsRepaired(stored)).toBe(repaired);
  });

  it("gives each fence whose id an earlier one has an id of its own, the same in every window", () => {
    const stored = {
      fences: [
        { id: "g", items: ["/a"] },
        { id: "g", items: ["/b"] },
        { id: "g-2", items: ["/c"] },
        { id: "g", items: ["/d"] },
      ],
    };
    const ids = (layout: { fences: { id: string; items: string[] }[] }) =>
      layout.fences.map((f) => [f.id, f.items[0]]);
    const expected = [
      ["g", "/a"],
      ["g-3", "/b"],
      ["g-2", "/c"],
      ["g-4", "/d"],
    ];
    expect(ids(normalizeLayout(stored))).toEqual(expected);
    expect(ids(normalizeLayout(structuredClone(stored)))).toEqual(expected);
  });

  it("copies every other key of a fence", () => {
    const stored = {
      id: "f",
      kind: "portal",
      title: "Downloads",
      x: 1,
      y: 2,
      w: 3,
      h: 4,
      portal: { root: "/d", sub: "/d/x" },
      future: true,
    };
    expect(normalizeLayout({ fences: [stored] }).fences[0]).toEqual({
      ...stored,
      items: [],
      hue: -1,
      iconSize: "auto",
      sort: "manual",
      rolled: false,
      monitor: 0,
    });
  });

  it.each([
    [{ setup: "1920x1080@0,0*1.00" }, { setup: "1920x1080@0,0*1.00" }],
    [{ setup: "" }, { setup: "" }],
    [{ setup: 5 }, {}],
    [{ setups: { a: { fences: {}, loose: {} } } }, { setups: { a: { fences: {}, loose: {} } } }],
    [{ setups: "a" }, {}],
    [{ setups: null }, {}],
  ])("reads the arrangement keys of %j", (stored, expected) => {
    const layout = normalizeLayout(stored);
    expect(layout).toEqual({ ...EMPTY, ...expected });
    expect(Object.keys(layout)).toEqual(Object.keys({ ...EMPTY, ...expected }));
  });

  it("repairs the fence geometry kept for other arrangements, as it repairs fences", () => {
    const loose = { "/d/a": { m: 0, x: 12, y: 12 } };
    const layout = normalizeLayout({
      setups: {
        damaged: {
          fences: {
            f: { x: "10", y: null, w: -5, h: "NaN", monitor: "1", rolled: 1 },
            g: { x: 30, y: 40, w: 300, h: 200, monitor: 1, rolled: false },
            h: 7,
          },
          loose,
        },
        texts: { fences: "f", loose: [1] },
        number: 5,
      },
    });
    const proto = normalizeLayout(
      JSON.parse('{"setups":{"__proto__":{"fences":{"__proto__":{"x":1}},"loose":{}}}}'),
    );
    expect(Object.keys(proto.setups ?? {})).toEqual(["__proto__"]);
    expect(Object.getPrototypeOf(proto.setups)).toBe(Object.prototype);
    expect(layout.setups).toEqual({
      damaged: {
        fences: {
          f: { x: 0, y: 0, w: 360, h: 240, monitor: 0, rolled: true },
          g: { x: 30, y: 40, w: 300, h: 200, monitor: 1, rolled: false },
        },
        loose,
      },
      texts: { fences: {}, loose: {} },
    });
  });

  it("keeps loose positions and the hidden flag, and drops unknown top-level keys", () => {
    const loose = { "/d/a": { m: 0, x: 12, y: 12 } };
    expect(normalizeLayout({ loose, hidden: 1, theme: "x", version: 3 })).toEqual({
      ...EMPTY,
      loose,
      hidden: true,
    });
  });
});
