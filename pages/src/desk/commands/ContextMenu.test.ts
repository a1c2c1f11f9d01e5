// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type VueWrapper } from "@vue/test-utils";
import { nextTick } from "vue";
import ContextMenu from "./ContextMenu.vue";
import type { MenuEntry } from "../state/deskState";

let wrapper: VueWrapper | undefined;
const log: string[] = [];

function entries(): MenuEntry[] {
  return [
    { label: "Plain", icon: "＋", hint: "Ctrl+P", action: () => log.push("plain") },
    { label: "Greyed", disabled: true, action: () => log.push("greyed") },
    { label: "Ticked", checked: true, icon: "x", action: () => log.push("ticked") },
    { separator: true },
    {
      swatches: [
        { hue: -1, color: "#123456", active: false, action: () => log.push("hue -1") },
        { hue: 25, color: "#654321", active: true, action: () => log.push("hue 25") },
      ],
    },
    {
      label: "More",
      children: [{ label: "Deeper", action: () => log.push("deeper") }],
      action: () => log.push("more"),
    },
    { label: "Remove", danger: true, action: () => log.push("remove") },
  ];
}

async function open(x = 10, y = 20): Promise<VueWrapper> {
  wrapper = mount(ContextMenu, {
    props: { x, y, entries: entries(), onClose: () => log.push("close") },
    attachTo: document.body,
  });
  await nextTick();
  await nextTick();
  return wrapper;
}

const menuItem = (w: VueWrapper, label: string) =>
  w.findAll('[role="menuitem"]').find((b) => b.find(".label").text() === label)!;

beforeEach(() => {
  log.length = 0;
  window.innerWidth = 1280;
  window.innerHeight = 720;
});
afterEach(() => {
  vi.restoreAllMocks();
  wrapper?.unmount();
  wrapper = undefined;
});

describe("ContextMenu", () => {
  it.each([
    { what: "an actionable item", label: "Plain", log: ["close", "plain"] },
    { what: "a disabled item", label: "Greyed", log: [] },
    { what: "an item with a submenu", label: "More", log: [] },
    { what: "a dangerous item", label: "Remove", log: ["close", "remove"] },
  ])("a click on $what: $log", async ({ label, log: expected }) => {
    const w = await open();
    await menuItem(w, label).trigger("click");
    expect(log).toEqual(expected);
  });

  it("a swatch closes the menu, then stores its colour", async () => {
    const w = await open();
    const swatches = w.findAll(".swatch");
    expect(swatches.map((s) => s.attributes("aria-label"))).toEqual(["-1", "25"]);
    expect(swatches.map((s) => s.classes("active"))).toEqual([false, true]);
    await swatches[0]!.trigger("click");
    expect(log).toEqual(["close", "hue -1"]);
  });

  it("draws the check column, hint, arrow and states", async () => {
    const w = await open();
    expect(menuItem(w, "Plain").find(".check").text()).toBe("＋");
    expect(menuItem(w, "Plain").find(".hint").text()).toBe("Ctrl+P");
    expect(menuItem(w, "Ticked").find(".check").text()).toBe("✓");
    expect(menuItem(w, "Greyed").classes()).toContain("disabled");
    expect(menuItem(w, "Remove").classes()).toContain("danger");
    expect(menuItem(w, "More").find(".arrow").exists()).toBe(true);
    expect(menuItem(w, "Plain").find(".arrow").exists()).toBe(false);
  });

  it("pointing at an item with children opens its submenu beside it; another item closes it", async () => {
    const w = await open();
    const more = menuItem(w, "More");
    vi.spyOn(more.element, "getBoundingClientRect").mockReturnValue({
      left: 10,
      right: 230,
      top: 100,
      bottom: 130,
      width: 220,
      height: 30,
      x: 10,
      y: 100,
      toJSON: () => ({}),
    });
    await more.trigger("pointerenter");
    await nextTick();
    const menus = w.findAll('[role="menu"]');
    expect(menus).toHaveLength(2);
    expect(menus[1]!.attributes("style")).toContain("left: 226px; top: 94px");
    expect(w.findAll(".backdrop")).toHaveLength(1);
    await menuItem(w, "Deeper").trigger("click");
    expect(log).toEqual(["close", "deeper"]);
    await menuItem(w, "Plain").trigger("pointerenter");
    expect(w.findAll('[role="menu"]')).toHaveLength(1);
  });

  it.each([
    { what: "a press", events: [["pointerdown", 0]] },
    // The press of a right click leaves the closing to the click itself.
    {
      what: "a right click",
      events: [
        ["pointerdown", 2],
        ["contextmenu", 2],
      ],
    },
  ] as const)("$what on the backdrop closes the menu once", async ({ events }) => {
    const w = await open();
    for (const [event, button] of events) {
      const fired = new MouseEvent(event, { button, bubbles: true, cancelable: true });
      w.get(".backdrop").element.dispatchEvent(fired);
      if (event === "contextmenu") expect(fired.defaultPrevented).toBe(true);
    }
    expect(log).toEqual(["close"]);
  });

  it("once measured, a menu asked for at the bottom-right corner stays 4 px inside", async () => {
    vi.spyOn(HTMLElement.prototype, "offsetWidth", "get").mockReturnValue(240);
    vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockReturnValue(300);
    const w = await open(1279, 719);
    expect(w.get('[role="menu"]').attributes("style")).toContain("left: 1036px; top: 416px");
  });
});
