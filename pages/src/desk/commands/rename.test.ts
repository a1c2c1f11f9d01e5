// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type VueWrapper } from "@vue/test-utils";
import { entry, folder, groupFence } from "../../shared/testFixtures";
import type { FolderEntry, LayoutDoc } from "../../shared";
import DeskPage from "../DeskPage.vue";
import { DESKTOP, host, settle } from "../testing/testHost";

vi.mock("../../platform", async () => (await import("../testing/testHost")).platformMock);

let wrapper: VueWrapper | undefined;

const report = entry({ name: "report.pdf", label: "report" });
const archive = entry({ name: "data.tar.gz", label: "data.tar.gz" });
const work = folder("Work.d");

/** Opens the desk with the item in a group fence and its rename box through the item menu. */
async function renameBox(item: FolderEntry) {
  host.desktop = [item];
  host.documents.set("layout", {
    version: 1,
    fences: [groupFence("g", { x: 400, items: [item.path] })],
    loose: {},
    hidden: false,
  });
  host.answers.set("shell_menu", () => "rename");
  host.answers.set("rename_item", ({ newName }) => `${DESKTOP}/${newName as string}`);
  wrapper = mount(DeskPage, { attachTo: document.body });
  await settle();
  await wrapper.get(`[data-path="${item.path}"]`).trigger("contextmenu");
  await settle();
  return wrapper.get(`[data-path="${item.path}"] textarea`);
}

beforeEach(() => {
  host.reset();
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = undefined;
});

describe("inline rename", () => {
  it.each([
    {
      what: "a file with a hidden extension",
      item: report,
      selected: "report",
      typed: "summary",
      sent: "summary.pdf",
    },
    {
      what: "an extension typed as well",
      item: report,
      selected: "report",
      typed: "summary.txt",
      sent: "summary.txt.pdf",
    },
    {
      what: "a shown extension",
      item: archive,
      selected: "data.tar",
      typed: " old.tar.gz ",
      sent: "old.tar.gz",
    },
    { what: "a folder with a dot", item: work, selected: "Work.d", typed: "Play", sent: "Play" },
  ])("$what: selects $selected, sends $sent", async ({ item, selected, typed, sent }) => {
    const box = await renameBox(item);
    const el = box.element as HTMLTextAreaElement;
    expect(document.activeElement).toBe(el);
    expect(el.value.slice(el.selectionStart, el.selectionEnd)).toBe(selected);
    await box.setValue(typed);
    await box.trigger("keydown", { key: "Enter" });
    await box.trigger("blur");
    await settle();
    expect(host.callsOf("rename_item")).toEqual([{ path: item.path, newName: sent }]);
    const layout = host.documents.get("layout") as LayoutDoc;
    expect(layout.fences[0]!.items).toEqual([`${DESKTOP}/${sent}`]);
    expect(wrapper!.find("textarea").exists()).toBe(false);
  });

  it.each([
    { what: "the label unchanged", key: "Enter", typed: "report" },
    { what: "a blank name", key: "Enter", typed: "   " },
    { what: "Escape", key: "Escape", typed: "summary" },
  ])("$what sends nothing and closes the box", async ({ key, typed }) => {
    const box = await renameBox(report);
    await box.setValue(typed);
    await box.trigger("keydown", { key });
    await settle();
    expect(host.callsOf("rename_item")).toEqual([]);
    expect(wrapper!.find("textarea").exists()).toBe(false);
  });
});

describe("rename of an item drawn twice, and of a launcher", () => {
  const letter = entry({ name: "letter.txt", label: "letter" });
  const editor = entry({ name: "editor.desktop", label: "Text Editor" });

  /** The desk with a portal on the Desktop folder, which draws each desktop file again. */
  async function deskWithPortal(items: FolderEntry[]) {
    host.desktop = items;
    host.listings.set(DESKTOP, items);
    host.documents.set("layout", {
      version: 1,
      fences: [groupFence("p", { x: 500, kind: "portal", portal: { root: DESKTOP, sub: "" } })],
      loose: {},
      hidden: false,
    });
    wrapper = mount(DeskPage, { attachTo: document.body });
    await settle();
  }

  async function pressF2(item: FolderEntry) {
    await wrapper!.get(`[data-path="${item.path}"]`).trigger("pointerdown", { button: 0 });
    window.dispatchEvent(new PointerEvent("pointerup", { button: 0 }));
    await settle();
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "F2", code: "F2", bubbles: true }));
    await settle();
  }

  it("a desktop file also shown in a Desktop portal gets one box, which keeps the focus; Enter renames it and opens nothing", async () => {
    await deskWithPortal([letter]);
    expect(wrapper!.findAll(`[data-path="${letter.path}"]`)).toHaveLength(2);
    host.answers.set("rename_item", ({ newName }) => `${DESKTOP}/${newName as string}`);
    await pressF2(letter);
    const boxes = wrapper!.findAll("textarea");
    expect(boxes).toHaveLength(1);
    const box = boxes[0]!;
    expect(document.activeElement).toBe(box.element);
    await box.setValue("answer");
    await box.trigger("keydown", { key: "Enter" });
    await box.trigger("blur");
    await settle();
    expect(host.callsOf("rename_item")).toEqual([{ path: letter.path, newName: "answer.txt" }]);
    expect(host.callsOf("open_item")).toEqual([]);
  });

  it("a launcher keeps its file and shows the typed name; Undo brings the old name back", async () => {
    await deskWithPortal([editor]);
    host.answers.set("rename_launcher", ({ path }) => path);
    await pressF2(editor);
    const box = wrapper!.get("textarea");
    expect((box.element as HTMLTextAreaElement).selectionEnd).toBe("Text Editor".length);
    await box.setValue("Notes");
    await box.trigger("keydown", { key: "Enter" });
    await settle();
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "z", code: "KeyZ", ctrlKey: true }));
    await settle();
    expect(host.callsOf("rename_item")).toEqual([]);
    expect(host.callsOf("rename_launcher")).toEqual([
      { path: editor.path, name: "Notes" },
      { path: editor.path, name: "Text Editor" },
    ]);
  });
});
