import { describe, expect, it } from "vitest";
import { CATEGORY_EXTENSIONS, categoryOf } from "./categories";
import { entry, folder } from "./testFixtures";

describe("categoryOf", () => {
  it.each([
    ["a folder named like a document", folder("Reports.pdf"), "folders"],
    ["a shortcut", entry({ name: "Editor.lnk" }), "apps"],
    ["an upper-case PDF", entry({ name: "SCAN.PDF", ext: "pdf" }), "documents"],
    ["a file without extension", entry({ name: "README", ext: "" }), "other"],
    ["an unknown extension", entry({ name: "a.xyz" }), "other"],
    [
      "the Recycle Bin",
      entry({
        path: "::{645FF040-5081-101B-9EC6-08002B30309D}",
        name: "Recycle Bin",
        ext: "",
        is_dir: true,
        virt: true,
      }),
      "apps",
    ],
    ["a click-once application", entry({ name: "Tool.appref-ms" }), "apps"],
    ["a photo", entry({ name: "IMG_0001.heic" }), "images"],
    ["a film", entry({ name: "clip.webm" }), "media"],
    ["an archive", entry({ name: "backup.tar.gz" }), "archives"],
    ["a disc image", entry({ name: "debian.iso" }), "archives"],
  ])("%s", (_case, item, category) => {
    expect(categoryOf(item)).toBe(category);
  });

  it("never lists an extension under two categories", () => {
    const all = Object.values(CATEGORY_EXTENSIONS).flat();
    expect(new Set(all).size).toBe(all.length);
  });
});
