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
