import { beforeEach, describe, expect, it } from "vitest";
import { i18n } from "../../shared";
import { entry } from "../../shared/testFixtures";
import { sortNewFiles } from "./newFileRules";
import { ruleFence, sortFixture } from "../testing/sortFixture";

beforeEach(() => {
  i18n.locale = "en";
});

describe("sortNewFiles", () => {
  it("files new items by the rules in one change, one undo entry and the notice", () => {
    const photo = entry({ name: "cat.png" });
    const note = entry({ name: "todo.txt" });
    const odd = entry({ name: "x.zzz" });
    const f = sortFixture([photo, note, odd], {
      fences: [ruleFence("pics", { cats: ["images"] }), ruleFence("notes", { pattern: "*.txt" })],
    });
    const before = f.access.layout.snapshot();

    expect(sortNewFiles(f.access, [photo, note, odd])).toBe(2);

    expect(f.access.layout.value.fences.map((x) => x.items)).toEqual([[photo.path], [note.path]]);
    expect(f.undo).toEqual([{ kind: "layout", before }]);
    expect(f.texts).toEqual(["New files sorted by your rules: 2"]);
  });

  it.each([
    ["no new items", [], [ruleFence("all", { catchAll: true })]],
    ["no fence with a rule", [entry()], [{ ...ruleFence("plain"), rule: undefined }]],
    ["no rule takes them", [entry({ name: "a.zzz" })], [ruleFence("pics", { cats: ["images"] })]],
  ])("with %s changes nothing and says nothing", (_, items, fences) => {
    const f = sortFixture(items, { fences });
    const before = f.access.layout.snapshot();
    expect(sortNewFiles(f.access, items)).toBe(0);
    expect(f.access.layout.value).toEqual(before);
    expect(f.undo).toEqual([]);
    expect(f.texts).toEqual([]);
  });
});
