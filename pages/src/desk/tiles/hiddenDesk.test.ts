// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type VueWrapper } from "@vue/test-utils";
import { entry, groupFence } from "../../shared/testFixtures";
import type { FenceRecord, LayoutDoc } from "../../shared";
import DeskPage from "../DeskPage.vue";
import { DESKTOP, host, settle } from "../testing/testHost";

vi.mock("../../platform", async () => (await import("../testing/testHost")).platformMock);

// Keys and menus on a desk that the user has hidden with a double click: the
// files are there, but nothing shows them.

let wrapper: VueWrapper | undefined;

async function mountDesk(hidden: boolean, fences: FenceRecord[] = []): Promise<VueWrapper> {
  host.desktop = [entry({ name: "a.txt" }), entry({ name: "b.txt" })];
  host.documents.set("layout", { version: 1, fences, loose: {}, hidden });
  host.documents.set("settings", { version: 1, dblClick: "toggle" });
  wrapper = mount(DeskPage, { attachTo: document.body });
  await settle();
  return wrapper;
}

async function press(key: string, code: string, ctrlKey = false): Promise<void> {
  window.dispatchEvent(new KeyboardEvent("keydown", { key, code, ctrlKey, bubbles: true }));
  await settle();
}

// Every key that acts on the desk's items, after Ctrl+A.
async function pressItemKeys(): Promise<void> {
  await press("a", "KeyA", true);
  await press("c", "KeyC", true);
  await press("x", "KeyX", true);
  await press("v", "KeyV", true);
  await press("F2", "F2");
  await press("Enter", "Enter");
  await press("Delete", "Delete");
}

const itemCommands = () =>
  [
    "trash_items",
    "clipboard_copy",
    "clipboard_files",
    "clipboard_paste",
    "open_item",
    "move_items",
  ].flatMap((c) => host.callsOf(c).map((args) => ({ c, args })));
const layoutDoc = () => host.documents.get("layout") as LayoutDoc;
const menuItem = (w: VueWrapper, label: string) =>
  w.findAll('[role="menuitem"]').find((b) => b.find(".label").text() === label)!;

beforeEach(() => {
  host.reset();
  host.answers.set("clipboard_files", () => ({ cut: false, paths: [] }));
  host.answers.set("clipboard_paste", () => ({ done: [], error: null }));
  host.answers.set("clipboard_copy", () => null);
  // The host's answer to a batch: every item done, no failure.
  host.answers.set("trash_items", (args) => ({
    done: (args as { paths: string[] }).paths,
    error: null,
  }));
  window.innerWidth = 1280;
  window.innerHeight = 720;
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = undefined;
});

describe("a hidden desk", () => {
  it("lets Ctrl+A, Delete and the other item keys act on nothing", async () => {
    const w = await mountDesk(true);
    await pressItemKeys();
    expect(itemCommands()).toEqual([]);
    expect(w.findAll(".tile.selected")).toEqual([]);
    expect(w.find("textarea").exists()).toBe(false);
  });

  it("drops the selection when it is hidden, so that Delete afterwards trashes nothing", async () => {
    const w = await mountDesk(false);
    await press("a", "KeyA", true);
    expect(w.findAll(".tile.selected")).toHaveLength(2);
    await w.get("main.desk").trigger("dblclick");
    await settle();
    expect(layoutDoc().hidden).toBe(true);
    await press("Delete", "Delete");
    expect(itemCommands()).toEqual([]);
    expect(w.findAll(".tile.selected")).toEqual([]);
  });

  it("keeps the item keys working once shown again", async () => {
    const w = await mountDesk(true);
    await w.get("main.desk").trigger("dblclick");
    await settle();
    await press("a", "KeyA", true);
    await press("Delete", "Delete");
    expect(host.callsOf("trash_items").flatMap((args) => args.paths)).toEqual([
      `${DESKTOP}/a.txt`,
      `${DESKTOP}/b.txt`,
    ]);
  });

  it.each([
    { entry: "New fence", shown: true },
    { entry: "New folder", shown: true },
    { entry: "Tidy up my desktop", shown: true },
    { entry: "Show fences", shown: true },
    { entry: "Refresh", shown: false },
  ])(
    "shows the desk first when the menu's $entry makes or arranges something: $shown",
    async (c) => {
      host.answers.set("create_folder", () => `${DESKTOP}/New folder`);
      const w = await mountDesk(true);
      await w.get("main.desk").trigger("contextmenu", { clientX: 500, clientY: 300 });
      await menuItem(w, c.entry).trigger("click");
      await settle();
      expect(layoutDoc()?.hidden ?? true).toBe(!c.shown);
    },
  );

  it("keeps a game's fence shown and the desk hidden when a game is added", async () => {
    const w = await mountDesk(true, [groupFence("g", { x: 400, items: [`${DESKTOP}/a.txt`] })]);
    await w.get("main.desk").trigger("contextmenu", { clientX: 500, clientY: 300 });
    await menuItem(w, "Add game").trigger("pointerenter");
    await settle();
    await menuItem(w, "Aquarium").trigger("click");
    await settle();
    expect(layoutDoc().hidden).toBe(true);
    expect(layoutDoc().fences.map((f) => f.kind)).toEqual(["group", "widget"]);
  });
});
