import { describe, expect, it } from "vitest";
import { normalizeLayout, type FenceRecord, type FenceRule, type LayoutDoc } from "./layoutDoc";
import { applyRules, DAY_MS, isAged, patternRegex, ruleMatches } from "./rules";
import { entry, folder, groupFence } from "./testFixtures";

const NOW = 1_800_000_000_000;

function rule(overrides: Partial<FenceRule> = {}): FenceRule {
  return { cats: [], pattern: "", catchAll: false, ...overrides };
}

const fence = groupFence;

function layoutOf(...fences: FenceRecord[]): LayoutDoc {
  return { ...normalizeLayout(null), fences };
}

function membersOf(layout: LayoutDoc): Record<string, string[]> {
  return Object.fromEntries(layout.fences.map((f) => [f.id, f.items]));
}

describe("patternRegex", () => {
  it.each([
    ["kvitto*", "Kvitto 2024.pdf", true],
    ["kvitto*", "Mitt kvitto.pdf", false],
    ["*faktura*", "Min faktura.docx", true],
    ["a?c", "abc", true],
    ["a?c", "abbc", false],
    ["a?c", "ac", false],
    ["a.b", "a.b", true],
    ["a.b", "axb", false],
    ["report (1)*", "Report (1) final.pdf", true],
    ["report (1)*", "Report 1 final.pdf", false],
    ["[draft]+{v2}|x^$\\", "[draft]+{v2}|x^$\\", true],
    ["  *.png  ", "shot.PNG", true],
    ["*", "", true],
    ["?", "😀", true],
    ["*.txt", "notes\n.txt", true],
    ["*.pdf", "a.pdf", true],
    ["*.pdf", "a.pdf.txt", false],
    ["pdf", "a.pdf", false],
    ["a*b*c", "a-b-b-c", true],
    ["a*b*c", "a-c-b", false],
    ["*b*", "abc", true],
    ["**", "", true],
  ])("%j against %j is %j", (pattern, name, expected) => {
    expect(patternRegex(pattern).test(name)).toBe(expected);
  });

  // Names that almost match are where a backtracking matcher takes
  // exponential time; these must simply answer.
  const longName = "Skannat dokument från kontoret ".repeat(7).slice(0, 199) + ".pdx";
  const ordinaryNames = Array.from(
    { length: 20 },
    (_, i) => `Skärmbild 2024-05-${String(i + 1).padStart(2, "0")} kl. 10.22.13 (kopia).png`,
  );
  it.each([
    ["*****.pdf", longName, false],
    ["*****.pdf", longName.slice(0, -4) + ".PDF", true],
  ])("answers %j against a long name (%#)", (pattern, name, expected) => {
    expect(patternRegex(pattern).test(name)).toBe(expected);
  });

  it("answers a six-star pattern over a folder of ordinary names", () => {
    const regex = patternRegex("******.pdf");
    expect(ordinaryNames.filter((name) => regex.test(name))).toEqual([]);
  });

  it("agrees with a plain expression on every short pattern and name", () => {
    // The plain expression is the rule spelled out directly; it is only
    // fast enough for names this short.
    const plain = (pattern: string) =>
      new RegExp(
        `^${pattern.replace(/\./g, "\\.").replace(/\*/g, ".*").replace(/\?/g, ".")}$`,
        "isu",
      );
    const strings = (alphabet: string, max: number): string[] => {
      let level = [""];
      const all = [""];
      for (let n = 1; n <= max; n++) {
        level = level.flatMap((s) => [...alphabet].map((c) => s + c));
        all.push(...level);
      }
      return all;
    };
    const names = strings("aBb.", 4);
    const disagreements: string[] = [];
    for (const pattern of strings("ab*?.", 4)) {
      const ours = patternRegex(pattern);
      const reference = plain(pattern);
      for (const name of names) {
        if (ours.test(name) !== reference.test(name)) disagreements.push(`${pattern} ${name}`);
      }
    }
    expect(disagreements).toEqual([]);
  });
});

describe("ruleMatches", () => {
  it.each([
    [
      "a pattern among several",
      rule({ pattern: "x*, kvitto*" }),
      entry({ name: "Kvitto.png" }),
      true,
    ],
    [
      "the name, not the label",
      rule({ pattern: "*.pdf" }),
      entry({ name: "a.pdf", label: "a" }),
      true,
    ],
    ["a category", rule({ cats: ["images"] }), entry({ name: "a.png" }), true],
    ["another category", rule({ cats: ["documents"] }), entry({ name: "a.png" }), false],
    ["only commas and spaces", rule({ pattern: " , ,  " }), entry({ name: "a.png" }), false],
    ["catch-all alone", rule({ catchAll: true }), entry({ name: "a.png" }), false],
    ["folders", rule({ cats: ["folders"] }), folder("Stuff"), true],
  ])("%s", (_case, r, item, expected) => {
    expect(ruleMatches(r, item)).toBe(expected);
  });
});

describe("isAged", () => {
  it.each([
    ["older than the limit", 7, NOW - 7 * DAY_MS - 1, true],
    ["exactly as old as the limit", 7, NOW - 7 * DAY_MS, false],
    ["younger", 30, NOW - DAY_MS, false],
    ["without an age limit", undefined, 1, false],
    ["with the limit 0", 0, 1, false],
    ["with no known time", 7, 0, false],
  ])("a file %s", (_case, olderThanDays, modified, expected) => {
    const r = olderThanDays === undefined ? rule() : rule({ olderThanDays });
    expect(isAged(r, entry({ modified }), NOW)).toBe(expected);
  });
});

describe("applyRules", () => {
  const old = NOW - 100 * DAY_MS;

  it("places nothing without rule fences", () => {
    const layout = layoutOf(
      fence("plain"),
      fence("portal", { kind: "portal", rule: rule({ catchAll: true }) }),
    );
    expect(applyRules(layout, [entry()], NOW)).toBe(0);
    expect(membersOf(layout)).toEqual({ plain: [], portal: [] });
  });

  it.each([
    [
      "a later fence's pattern beats an earlier fence's category",
      [
        fence("docs", { rule: rule({ cats: ["documents"] }) }),
        fence("bills", { rule: rule({ pattern: "faktura*" }) }),
      ],
      entry({ name: "Faktura 1.pdf" }),
      "bills",
    ],
    [
      "age beats category",
      [
        fence("docs", { rule: rule({ cats: ["documents"] }) }),
        fence("archive", { rule: rule({ olderThanDays: 30 }) }),
      ],
      entry({ name: "a.pdf", modified: old }),
      "archive",
    ],
    [
      "category beats catch-all",
      [
        fence("rest", { rule: rule({ catchAll: true }) }),
        fence("pics", { rule: rule({ cats: ["images"] }) }),
      ],
      entry({ name: "a.png" }),
      "pics",
    ],
    [
      "the earlier fence wins within a step",
      [
        fence("one", { rule: rule({ cats: ["images"] }) }),
        fence("two", { rule: rule({ cats: ["images"] }) }),
      ],
      entry({ name: "a.png" }),
      "one",
    ],
    [
      "a blank pattern falls through to catch-all",
      [
        fence("blank", { rule: rule({ pattern: " , " }) }),
        fence("rest", { rule: rule({ catchAll: true }) }),
      ],
      entry({ name: "a.png" }),
      "rest",
    ],
    [
      "a pattern fence's categories wait for the category step",
      [
        fence("pat", { rule: rule({ pattern: "zzz*", cats: ["images"] }) }),
        fence("archive", { rule: rule({ olderThanDays: 7 }) }),
      ],
      entry({ name: "a.png", modified: old }),
      "archive",
    ],
  ])("%s", (_case, fences, item, target) => {
    const layout = layoutOf(...fences);
    layout.loose[item.path] = { m: 0, x: 12, y: 12 };
    expect(applyRules(layout, [item], NOW)).toBe(1);
    expect(layout.fences.find((f) => f.items.includes(item.path))?.id).toBe(target);
    expect(layout.loose).toEqual({});
  });

  it.each([
    ["already a member", entry({ path: "/d/a.png" }), ["/d/a.png"]],
    ["a shell item", entry({ path: "::{X}", name: "Bin", ext: "", virt: true, is_dir: true }), []],
  ])("skips an entry that is %s", (_case, item, members) => {
    const layout = layoutOf(
      fence("rest", { rule: rule({ catchAll: true, cats: ["apps"] }) }),
      fence("portal", { kind: "portal", items: members }),
    );
    expect(applyRules(layout, [item], NOW)).toBe(0);
    expect(layout.fences[0]?.items).toEqual([]);
  });

  it("places each entry once, spelled as listed, and counts them", () => {
    const layout = layoutOf(fence("rest", { rule: rule({ catchAll: true }) }));
    const items = [
      entry({ path: "/d/B.txt" }),
      entry({ path: "/d/B.txt" }),
      entry({ path: "/d/c.txt" }),
    ];
    expect(applyRules(layout, items, NOW)).toBe(2);
    expect(layout.fences[0]?.items).toEqual(["/d/B.txt", "/d/c.txt"]);
  });

  it("places a file named like a member in other letter case: it is another file", () => {
    const layout = layoutOf(
      fence("rest", { rule: rule({ catchAll: true }) }),
      fence("old", { items: ["/d/a.txt"] }),
    );
    expect(applyRules(layout, [entry({ path: "/d/A.txt" })], NOW)).toBe(1);
    expect(membersOf(layout)).toEqual({ rest: ["/d/A.txt"], old: ["/d/a.txt"] });
  });

  it("removes only the loose position spelled as the entry's path", () => {
    const layout = layoutOf(fence("rest", { rule: rule({ catchAll: true }) }));
    layout.loose = { "/d/A.txt": { m: 0, x: 12, y: 12 }, "/d/a.txt": { m: 0, x: 12, y: 104 } };
    expect(applyRules(layout, [entry({ path: "/d/A.txt" })], NOW)).toBe(1);
    expect(Object.keys(layout.loose)).toEqual(["/d/a.txt"]);
  });

  it("reads a stored fence whose items hold null as if the null were not there", () => {
    const layout = normalizeLayout({
      fences: [
        { id: "rest", kind: "group", items: [null], rule: rule({ catchAll: true }) },
        { id: "old", kind: "group", items: ["/d/a.txt", null, 7] },
      ],
    });
    const items = [entry({ path: "/d/a.txt" }), entry({ path: "/d/b.txt" })];
    expect(applyRules(layout, items, NOW)).toBe(1);
    expect(membersOf(layout)).toEqual({ rest: [null, "/d/b.txt"], old: ["/d/a.txt", null, 7] });
  });

  it("with aged-only, only age counts", () => {
    const layout = layoutOf(
      fence("pat", { rule: rule({ pattern: "*", cats: ["documents"], catchAll: true }) }),
      fence("archive", { rule: rule({ olderThanDays: 30 }) }),
    );
    const items = [
      entry({ path: "/d/old.pdf", modified: old }),
      entry({ path: "/d/new.pdf", modified: NOW }),
      entry({ path: "/d/unknown.pdf", modified: 0 }),
    ];
    expect(applyRules(layout, items, NOW, true)).toBe(1);
    expect(membersOf(layout)).toEqual({ pat: [], archive: ["/d/old.pdf"] });
  });
});
