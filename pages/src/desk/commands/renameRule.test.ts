import { describe, expect, it } from "vitest";
import { entry, folder } from "../../shared/testFixtures";
import { renameSelection, renameTargetName } from "./renameRule";

describe("renameTargetName", () => {
  const hiddenExt = entry({ name: "report.pdf", label: "report" });
  const shownExt = entry({ name: "report.pdf", label: "report.pdf" });
  const launcher = entry({ name: "firefox.desktop", label: "Firefox" });
  const untitled = entry({ name: "launcher", label: "Firefox" });
  const shownFolder = folder("projects.d", { label: "Projects" });
  // Each stray byte of a name is an escape in the name and U+FFFD in the label.
  const stray = "bad\u{10FFFF}name.txt";
  const strayShown = entry({ name: stray, label: "bad\uFFFDname.txt" });
  const strayHidden = entry({ name: stray, label: "bad\uFFFDname" });
  it.each([
    ["a new label keeps the hidden extension", hiddenExt, "summary", "summary.pdf"],
    [
      "a typed extension is kept before the hidden one",
      hiddenExt,
      "summary.txt",
      "summary.txt.pdf",
    ],
    ["an unchanged label sends nothing", hiddenExt, "report", null],
    ["white space around the text is dropped", hiddenExt, "  summary ", "summary.pdf"],
    ["an empty text sends nothing", hiddenExt, "   ", null],
    ["a shown extension is replaced as typed", shownExt, "summary.txt", "summary.txt"],
    ["a launcher's new name is the name it shows, its file stays", launcher, "Browser", "Browser"],
    ["stray bytes with the extension shown add nothing", strayShown, "good.txt", "good.txt"],
    ["stray bytes with the extension hidden keep it", strayHidden, "good", "good.txt"],
    ["a label without an extension in the name adds nothing", untitled, "Notes", "Notes"],
    ["a folder shown by another name adds nothing", shownFolder, "Old", "Old"],
  ])("%s", (_, item, text, expected) => {
    expect(renameTargetName(item, text)).toBe(expected);
  });
});

describe("renameSelection", () => {
  it.each([
    ["a file selects up to its last dot", entry({ label: "notes.old.txt" }), [0, 9]],
    ["a file without an extension selects all", entry({ label: "README" }), [0, 6]],
    ["a leading dot is not an extension", entry({ label: ".bashrc" }), [0, 7]],
    ["a folder selects all", folder("photos.2024", { label: "photos.2024" }), [0, 11]],
    ["a launcher's name selects all", entry({ name: "editor.desktop", label: "Ed. 2" }), [0, 5]],
  ])("%s", (_, item, expected) => {
    expect(renameSelection(item)).toEqual(expected);
  });
});
