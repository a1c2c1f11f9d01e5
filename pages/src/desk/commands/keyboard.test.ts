// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type VueWrapper } from "@vue/test-utils";
import { entry, groupFence } from "../../shared/testFixtures";
import DeskPage from "../DeskPage.vue";
import { DESKTOP, host, settle } from "../testing/testHost";

vi.mock("../../platform", async () => (await import("../testing/testHost")).platformMock);

const BIN = "::{645FF040-5081-101B-9EC6-08002B30309D}";
const bin = entry({ path: BIN, name: "Trash", label: "Trash", virt: true });
const letter = entry({ name: "letter.txt" });

let wrapper: VueWrapper | undefined;

/** A key press that reaches the window, as the page's own keys do. */
async function press(key: string, code: string, ctrlKey = false): Promise<void> {
  window.dispatchEvent(new KeyboardEvent("keydown", { key, code, ctrlKey, bubbles: true }));
  await settle();
}

beforeEach(() => {
  host.reset();
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = undefined;
});

describe("the page's keys", () => {
  it.each([
    { what: "F2 with only the Trash selected opens nothing", items: [bin], renamed: null },
    {
      what: "F2 passes over the Trash to the first file selected",
      items: [bin, letter],
      renamed: `${DESKTOP}/letter.txt`,
    },
  ])("$what", async ({ items, renamed }) => {
    host.desktop = items;
    wrapper = mount(DeskPage, { attachTo: document.body });
    await settle();
    await press("a", "KeyA", true);
    await press("F2", "F2");
    const boxes = wrapper.findAll("textarea");
    expect(boxes.map((b) => b.element.closest("[data-path]")?.getAttribute("data-path"))).toEqual(
      renamed === null ? [] : [renamed],
    );
  });

  it("while a rename box is open the page's keys do nothing", async () => {
    host.desktop = [letter];
    wrapper = mount(DeskPage, { attachTo: document.body });
    await settle();
    await press("a", "KeyA", true);
    await press("F2", "F2");
    expect(wrapper.find("textarea").exists()).toBe(true);
    await press(" ", "Space", true);
    await press("Delete", "Delete");
    expect(wrapper.find('[aria-label="Search files and apps"]').exists()).toBe(false);
    expect(host.callsOf("trash_items")).toEqual([]);
    expect(wrapper.find("textarea").exists()).toBe(true);
  });

  /** Another program deletes the file, and the desk hears of it. */
  async function deleteLetter(): Promise<void> {
    host.desktop = [];
    host.emit("fs-changed", [DESKTOP]);
    await settle();
  }

  it.each([
    {
      what: "its file deleted by another program",
      boxFirst: false,
      hide: deleteLetter,
    },
    {
      what: "its fence rolled up",
      boxFirst: false,
      hide: async () => {
        await wrapper!.get('[data-fence="g"] .header').trigger("dblclick");
        await settle();
      },
    },
    {
      what: "its file deleted by another program while its rename box is open",
      boxFirst: true,
      hide: deleteLetter,
    },
  ])(
    "F2 on a selected item whose tile is gone ($what) opens nothing, and the keys still work",
    async ({ hide, boxFirst }) => {
      host.desktop = [letter];
      host.documents.set("layout", {
        version: 1,
        fences: [{ ...groupFence("g", { x: 400 }), items: [letter.path] }],
        loose: {},
        hidden: false,
      });
      wrapper = mount(DeskPage, { attachTo: document.body });
      await settle();
      await wrapper.get(`[data-path="${letter.path}"]`).trigger("pointerdown", { button: 0 });
      window.dispatchEvent(new PointerEvent("pointerup", { button: 0 }));
      await settle();
      if (boxFirst) await press("F2", "F2");
      await hide();
      expect(wrapper.find(`[data-path="${letter.path}"]`).exists()).toBe(false);
      await press("F2", "F2");
      await press(" ", "Space", true);
      expect(wrapper.find('[aria-label="Search files and apps"]').exists()).toBe(true);
    },
  );
});
