import { beforeEach, describe, expect, it, vi } from "vitest";
import { i18n, type FenceRecord } from "../../shared";
import { groupFence } from "../../shared/testFixtures";
import type { MenuEntry, OpenPrompt } from "../state/deskState";
import {
  deskMenuEntries,
  fenceMenuEntries,
  FENCE_HUES,
  ruleMenuEntries,
  type MenuEnv,
} from "./menus";

type Item = Extract<MenuEntry, { label: string }>;

interface Situation {
  hidden?: boolean;
  canUndo?: boolean;
  monitors?: number;
}

function makeEnv(s: Situation = {}) {
  const fences: FenceRecord[] = [];
  let prompt: OpenPrompt | null = null;
  const env: MenuEnv = {
    light: () => false,
    layoutHidden: () => s.hidden ?? false,
    canUndo: () => s.canUndo ?? false,
    monitorCount: () => s.monitors ?? 1,
    openPalette: vi.fn(),
    undo: vi.fn(),
    createFence: vi.fn((props) => {
      const fence = groupFence(`new${fences.length}`, props);
      fences.push(fence);
      return fence;
    }),
    editTitle: vi.fn(),
    newPortal: vi.fn(),
    newFolder: vi.fn(),
    autoSort: vi.fn(),
    toggleHidden: vi.fn(),
    refresh: vi.fn(),
    systemMenu: vi.fn(),
    openSettings: vi.fn(),
    updateFence: vi.fn(),
    toggleRoll: vi.fn(),
    openFolder: vi.fn(),
    portalUp: vi.fn(),
    removeFence: vi.fn(),
    openPrompt: vi.fn((p: OpenPrompt) => {
      prompt = p;
    }),
    runRules: vi.fn(),
  };
  return { env, fences, prompt: () => prompt };
}

/** The entries as text: labels, "---" for separators, "colours" for the swatch row. */
function shape(entries: MenuEntry[]): string[] {
  return entries.map((e) => ("separator" in e ? "---" : "swatches" in e ? "colours" : e.label));
}

function item(entries: MenuEntry[], label: string): Item {
  const found = entries.find((e): e is Item => "label" in e && e.label === label);
  if (!found) throw new Error(`no entry ${label} in ${shape(entries).join(", ")}`);
  return found;
}

/** Applies the change an `updateFence` call was given to a copy of the fence. */
function applied(env: MenuEnv, fence: FenceRecord): FenceRecord {
  const calls = vi.mocked(env.updateFence).mock.calls;
  const copy: FenceRecord = structuredClone(fence);
  for (const [, change] of calls) {
    if (typeof change === "function") change(copy);
    else Object.assign(copy, change);
  }
  return copy;
}

beforeEach(() => {
  i18n.locale = "en";
});

describe("desktop menu", () => {
  it.each([
    { what: "shown fences, nothing to undo", hidden: false, canUndo: false, toggle: "Hide fences" },
    {
      what: "hidden fences, something to undo",
      hidden: true,
      canUndo: true,
      toggle: "Show fences",
    },
  ])("$what", ({ hidden, canUndo, toggle }) => {
    const { env } = makeEnv({ hidden, canUndo });
    const entries = deskMenuEntries(env, { x: 300, y: 200 });
    expect(shape(entries)).toEqual([
      "Search the desktop…",
      "---",
      "New fence",
      "New folder portal…",
      "New folder",
      "Add game",
      "---",
      "Tidy up my desktop",
      toggle,
      "Undo",
      "Refresh",
      "---",
      "More options from the file manager…",
      "Settings",
    ]);
    expect(item(entries, "Undo").disabled).toBe(!canUndo);
    expect(item(entries, "Undo").hint).toBe("Ctrl+Z");
    expect(item(entries, "Search the desktop…").hint).toBe("Ctrl+Space");
  });

  it("a new fence stands at the point and opens its title box", () => {
    const { env, fences } = makeEnv();
    item(deskMenuEntries(env, { x: 300, y: 200 }), "New fence").action!();
    expect(env.createFence).toHaveBeenCalledWith(
      { kind: "group", title: "New fence" },
      { x: 300, y: 200 },
    );
    expect(env.editTitle).toHaveBeenCalledWith(fences[0]!.id);
  });

  it.each([
    { game: "Aquarium", widget: "aquarium", hue: 195 },
    { game: "Idle War", widget: "idlewar", hue: 25 },
  ])("adding the game $game makes its widget fence at the point", ({ game, widget, hue }) => {
    const { env } = makeEnv();
    const games = item(deskMenuEntries(env, { x: 5, y: 6 }), "Add game").children!;
    item(games, game).action!();
    expect(env.createFence).toHaveBeenCalledWith(
      { kind: "widget", title: game, widget, hue },
      { x: 5, y: 6 },
    );
  });

  it.each([
    { label: "Search the desktop…", call: "openPalette" },
    { label: "New folder portal…", call: "newPortal", arg: { x: 1, y: 2 } },
    { label: "New folder", call: "newFolder", arg: { x: 1, y: 2 } },
    { label: "Tidy up my desktop", call: "autoSort" },
    { label: "Hide fences", call: "toggleHidden" },
    { label: "Refresh", call: "refresh" },
    { label: "More options from the file manager…", call: "systemMenu", arg: { x: 1, y: 2 } },
    { label: "Settings", call: "openSettings" },
  ] as const)("$label calls $call", ({ label, call, ...rest }) => {
    const { env } = makeEnv({ canUndo: true });
    item(deskMenuEntries(env, { x: 1, y: 2 }), label).action!();
    if ("arg" in rest) expect(env[call]).toHaveBeenCalledWith(rest.arg);
    else expect(env[call]).toHaveBeenCalled();
  });
});

const portal = (sub: string): FenceRecord =>
  groupFence("p", { kind: "portal", sort: "name", portal: { root: "/data", sub } });

describe("menus in Swedish", () => {
  it.each([
    {
      menu: "desktop menu",
      entries: (env: MenuEnv) => deskMenuEntries(env, { x: 0, y: 0 }),
      expected: [
        "Sök på skrivbordet…",
        "---",
        "Ny fence",
        "Ny mappportal…",
        "Ny mapp",
        "Lägg till spel",
        "---",
        "Städa mitt skrivbord",
        "Dölj fences",
        "Ångra",
        "Uppdatera",
        "---",
        "Fler alternativ från filhanteraren…",
        "Inställningar",
      ],
    },
    {
      menu: "fence menu of a portal in a subfolder",
      entries: (env: MenuEnv) => fenceMenuEntries(env, portal("/data/sub")),
      expected: [
        "Byt namn",
        "colours",
        "Ikonstorlek",
        "Sortera efter",
        "Rulla upp",
        "Öppna i filhanteraren",
        "Upp en nivå",
        "Flytta till skärm 2",
        "---",
        "Ta bort fence",
      ],
    },
    {
      menu: "rule submenu with a pattern and an age",
      entries: (env: MenuEnv) =>
        ruleMenuEntries(
          env,
          groupFence("g", {
            rule: { cats: [], pattern: "kvitto*", catchAll: false, olderThanDays: 7 },
          }),
        ),
      expected: [
        "Dokument",
        "Bilder",
        "Ljud och video",
        "Arkiv",
        "Appar",
        "Mappar",
        "Övrigt",
        "---",
        "Mönster: kvitto*",
        "Allt annat nytt hamnar här",
        "Orörda i 7 dagar",
        "---",
        "Sortera in skrivbordsfilerna nu",
      ],
    },
  ])("the $menu is labelled in the language chosen when it opens", ({ entries, expected }) => {
    i18n.locale = "sv";
    const { env } = makeEnv({ monitors: 2 });
    expect(shape(entries(env))).toEqual(expected);
  });
});

describe("fence menu", () => {
  it.each([
    {
      what: "empty group fence",
      fence: groupFence("g"),
      monitors: 1,
      expected: [
        "Rename",
        "colours",
        "Icon size",
        "Rule for new files",
        "Sort by",
        "Roll up",
        "---",
        "Remove fence",
      ],
    },
    {
      what: "rolled portal fence in its root",
      fence: { ...portal("/data"), rolled: true },
      monitors: 1,
      expected: [
        "Rename",
        "colours",
        "Icon size",
        "Sort by",
        "Roll down",
        "Open in the file manager",
        "---",
        "Remove fence",
      ],
    },
    {
      what: "portal fence in a subfolder",
      fence: portal("/data/sub"),
      monitors: 1,
      expected: [
        "Rename",
        "colours",
        "Icon size",
        "Sort by",
        "Roll up",
        "Open in the file manager",
        "Up one level",
        "---",
        "Remove fence",
      ],
    },
    {
      what: "widget fence of display 2 of three",
      fence: groupFence("w", { kind: "widget", widget: "aquarium", monitor: 1 }),
      monitors: 3,
      expected: [
        "Rename",
        "colours",
        "Roll up",
        "Move to display 1",
        "Move to display 3",
        "---",
        "Remove fence",
      ],
    },
  ])("$what", ({ fence, monitors, expected }) => {
    const { env } = makeEnv({ monitors });
    expect(shape(fenceMenuEntries(env, fence))).toEqual(expected);
  });

  it.each([
    {
      what: "a group fence with items",
      fence: groupFence("g", { items: ["/d/a"] }),
      hint: "Files stay on the desktop",
    },
    { what: "an empty group fence", fence: groupFence("g"), hint: undefined },
    { what: "a portal fence", fence: portal("/data"), hint: undefined },
  ])("remove on $what is dangerous, hint $hint", ({ fence, hint }) => {
    const { env } = makeEnv();
    const remove = item(fenceMenuEntries(env, fence), "Remove fence");
    expect(remove.danger).toBe(true);
    expect(remove.hint).toBe(hint);
    remove.action!();
    expect(env.removeFence).toHaveBeenCalledWith(fence);
  });

  it("rings the fence's colour and a swatch stores its hue", () => {
    const { env } = makeEnv();
    const fence = groupFence("g", { hue: 150 });
    const row = fenceMenuEntries(env, fence).find((e) => "swatches" in e);
    if (!row || !("swatches" in row)) throw new Error("no colour row");
    expect(row.swatches.map((s) => s.hue)).toEqual(FENCE_HUES);
    expect(row.swatches.filter((s) => s.active).map((s) => s.hue)).toEqual([150]);
    row.swatches[2]!.action();
    expect(env.updateFence).toHaveBeenCalledWith("g", { hue: 25 });
  });

  it.each([
    {
      menu: "Icon size",
      fence: groupFence("g", { iconSize: "large" }),
      ticked: "Large",
      choose: "Small",
      change: { iconSize: "small" },
    },
    {
      menu: "Sort by",
      fence: groupFence("g", { sort: "date" }),
      ticked: "Date modified",
      choose: "Custom order",
      change: { sort: "manual" },
    },
    {
      menu: "Sort by",
      fence: portal("/data"),
      ticked: "Name",
      choose: "Type",
      change: { sort: "type" },
    },
  ])(
    "$menu of $fence.kind ticks $ticked and stores $choose",
    ({ menu, fence, ticked, choose, change }) => {
      const { env } = makeEnv();
      const sub = item(fenceMenuEntries(env, fence), menu).children!;
      expect(sub.filter((e) => "checked" in e && e.checked).map((e) => (e as Item).label)).toEqual([
        ticked,
      ]);
      if (fence.kind === "portal") expect(shape(sub)).not.toContain("Custom order");
      item(sub, choose).action!();
      expect(env.updateFence).toHaveBeenCalledWith(fence.id, change);
    },
  );

  it.each([
    { label: "Rename", call: "editTitle", arg: "p" },
    { label: "Roll up", call: "toggleRoll" },
    { label: "Open in the file manager", call: "openFolder", arg: "/data/sub" },
    { label: "Up one level", call: "portalUp" },
  ] as const)("$label calls $call", ({ label, call, ...rest }) => {
    const { env } = makeEnv();
    const fence = portal("/data/sub");
    item(fenceMenuEntries(env, fence), label).action!();
    expect(env[call]).toHaveBeenCalledWith("arg" in rest ? rest.arg : fence);
  });

  it("moving to another display stores the monitor at 80, 80", () => {
    const { env } = makeEnv({ monitors: 2 });
    item(fenceMenuEntries(env, groupFence("g")), "Move to display 2").action!();
    expect(env.updateFence).toHaveBeenCalledWith("g", { monitor: 1, x: 80, y: 80 });
  });
});

describe("rule submenu", () => {
  const rules = (env: MenuEnv, fence: FenceRecord) => ruleMenuEntries(env, fence);

  it("lists the categories, pattern, catch-all, age and run now; run now needs a rule", () => {
    const { env } = makeEnv();
    const entries = rules(env, groupFence("g"));
    expect(shape(entries)).toEqual([
      "Documents",
      "Images",
      "Audio & video",
      "Archives",
      "Apps",
      "Folders",
      "Other",
      "---",
      "Name pattern…",
      "Everything else new goes here",
      "Files untouched for…",
      "---",
      "Sort desktop files in now",
    ]);
    expect(item(entries, "Sort desktop files in now").disabled).toBe(true);
    expect(item(fenceMenuEntries(env, groupFence("g")), "Rule for new files").hint).toBeUndefined();
  });

  it("shows the rule set: ticks, pattern, age, the mark on the parent entry", () => {
    const { env } = makeEnv();
    const fence = groupFence("g", {
      rule: { cats: ["images"], pattern: "receipt*", catchAll: true, olderThanDays: 30 },
    });
    const entries = rules(env, fence);
    const ticked = entries.filter((e) => "checked" in e && e.checked).map((e) => (e as Item).label);
    expect(ticked).toEqual(["Images", "Everything else new goes here"]);
    expect(shape(entries)).toContain("Pattern: receipt*");
    const age = item(entries, "Untouched for 30 days").children!;
    expect(shape(age)).toEqual(["Off", "7 days", "30 days", "90 days", "365 days"]);
    expect((item(age, "30 days") as Item).checked).toBe(true);
    expect(item(entries, "Sort desktop files in now").disabled).toBe(false);
    expect(item(fenceMenuEntries(env, fence), "Rule for new files").hint).toBe("●");
  });

  it.each([
    {
      what: "a category is appended",
      rule: { cats: ["images" as const], pattern: "", catchAll: false },
      choose: ["Documents"],
      result: { cats: ["images", "documents"], pattern: "", catchAll: false },
    },
    {
      what: "removing the last condition removes the rule",
      rule: { cats: ["images" as const], pattern: "", catchAll: false },
      choose: ["Images"],
      result: undefined,
    },
    {
      what: "an age of 0 removes the age",
      rule: { cats: [], pattern: "", catchAll: true, olderThanDays: 30 },
      choose: ["Untouched for 30 days", "Off"],
      result: { cats: [], pattern: "", catchAll: true },
    },
    {
      what: "catch-all flips",
      rule: undefined,
      choose: ["Everything else new goes here"],
      result: { cats: [], pattern: "", catchAll: true },
    },
  ])("$what", ({ rule, choose, result }) => {
    const { env } = makeEnv();
    const fence = groupFence("g", rule ? { rule } : {});
    let entries = rules(env, fence);
    for (const label of choose.slice(0, -1)) entries = item(entries, label).children!;
    item(entries, choose[choose.length - 1]!).action!();
    expect(applied(env, fence).rule).toEqual(result);
    expect(fence.rule).toEqual(rule);
  });

  it.each([
    { typed: "  *invoice* ", pattern: "*invoice*" },
    { typed: "   ", pattern: undefined },
  ])("the pattern prompt stores $typed trimmed", ({ typed, pattern }) => {
    const { env, prompt } = makeEnv();
    const fence = groupFence("g", { rule: { cats: [], pattern: "old*", catchAll: false } });
    item(rules(env, fence), "Pattern: old*").action!();
    expect(prompt()).toMatchObject({ title: "Name pattern…", value: "old*" });
    expect(prompt()!.hint).toContain("receipt*");
    prompt()!.ok(typed);
    expect(applied(env, fence).rule?.pattern).toBe(pattern);
  });
});
