import { describe, expect, it } from "vitest";
import type { FenceRule } from "../../shared";
import { editRule, setRuleAge, toggleCategory } from "./ruleEdit";

describe("editRule", () => {
  const stored: FenceRule = { cats: ["images", "media"], pattern: "", catchAll: false };

  it("changes a copy, never the stored rule", () => {
    const next = editRule(stored, (r) => toggleCategory(r, "documents"));
    expect(next?.cats).toEqual(["images", "media", "documents"]);
    expect(stored.cats).toEqual(["images", "media"]);
  });

  it("removes a present category and keeps the others' order", () => {
    expect(editRule(stored, (r) => toggleCategory(r, "images"))?.cats).toEqual(["media"]);
  });

  it.each([
    [
      "the last category goes",
      { cats: ["images"], pattern: "", catchAll: false } as FenceRule,
      (r: FenceRule) => toggleCategory(r, "images"),
    ],
    [
      "the pattern is cleared",
      { cats: [], pattern: "kvitto*", catchAll: false } as FenceRule,
      (r: FenceRule) => (r.pattern = "  "),
    ],
    [
      "catch-all is turned off",
      { cats: [], pattern: "", catchAll: true } as FenceRule,
      (r: FenceRule) => (r.catchAll = false),
    ],
    [
      "the age is turned off",
      { cats: [], pattern: "", catchAll: false, olderThanDays: 30 } as FenceRule,
      (r: FenceRule) => setRuleAge(r, 0),
    ],
  ])("a rule without conditions is removed when %s", (_, rule, change) => {
    expect(editRule(rule, change)).toBeUndefined();
  });

  it("starts from an empty rule when the fence has none", () => {
    expect(editRule(undefined, (r) => setRuleAge(r, 7))).toEqual({
      cats: [],
      pattern: "",
      catchAll: false,
      olderThanDays: 7,
    });
  });
});
