// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { DOMWrapper, mount, type VueWrapper } from "@vue/test-utils";
import { nextTick } from "vue";
import { i18n, type FolderEntry } from "../../shared";
import { entry } from "../../shared/testFixtures";
import Palette from "./Palette.vue";

let wrapper: VueWrapper | undefined;
let opened: [string, boolean][] = [];
let closed = 0;

const labels = [
  "Report",
  "Receipt",
  "Budget",
  "Photo",
  "Notes",
  "Plan",
  "Reply",
  "Recipe",
  "Route",
];
const items = labels.map((label) => ({
  item: entry({ path: `/d/${label}.txt`, label }),
  where: "Desktop",
}));

async function open(): Promise<VueWrapper> {
  wrapper = mount(Palette, {
    props: {
      items,
      onOpen: (item: FolderEntry, ctrl: boolean) => opened.push([item.label, ctrl]),
      onClose: () => closed++,
    },
    attachTo: document.body,
  });
  await nextTick();
  return wrapper;
}

/** The search field, in the palette's frame. */
function field(w: VueWrapper): DOMWrapper<HTMLInputElement> {
  const input = w.get("iframe").element.contentDocument?.querySelector("input");
  if (!input) throw new Error("the palette has no field");
  return new DOMWrapper(input);
}
const rows = (w: VueWrapper) => w.findAll(".row .label").map((r) => r.text());
const active = (w: VueWrapper) => w.get(".row.active .label").text();

beforeEach(() => {
  i18n.locale = "en";
  opened = [];
  closed = 0;
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = undefined;
});

describe("Palette", () => {
  it("an empty query lists the first 8 in order; the input has the focus", async () => {
    const w = await open();
    expect(rows(w)).toEqual(labels.slice(0, 8));
    expect(field(w).element.ownerDocument.activeElement).toBe(field(w).element);
    expect(w.get("footer").text()).toBe("Enter opens · Ctrl+Enter shows in folder · Esc closes");
  });

  it("a query lists the matches; none says so", async () => {
    const w = await open();
    await field(w).setValue("rec");
    expect(rows(w)).toContain("Receipt");
    expect(rows(w)).not.toContain("Budget");
    await field(w).setValue("zzzz");
    expect(w.find(".row").exists()).toBe(false);
    expect(w.get(".none").text()).toBe("No matches");
  });

  it.each([
    { keys: ["ArrowDown", "ArrowDown"], ctrl: false, opens: ["Budget", false] },
    { keys: ["ArrowUp"], ctrl: true, opens: ["Report", true] },
    { keys: Array(12).fill("ArrowDown"), ctrl: false, opens: ["Recipe", false] },
  ])("arrows $keys then Enter (Ctrl $ctrl) open $opens", async ({ keys, ctrl, opens }) => {
    const w = await open();
    for (const key of keys) await field(w).trigger("keydown", { key });
    await field(w).trigger("keydown", { key: "Enter", ctrlKey: ctrl });
    expect(opened).toEqual([opens]);
    expect(closed).toBe(1);
  });

  it("a new query makes the first row active again", async () => {
    const w = await open();
    await field(w).trigger("keydown", { key: "ArrowDown" });
    expect(active(w)).toBe("Receipt");
    await field(w).setValue("re");
    expect(active(w)).toBe(rows(w)[0]);
  });

  it("pointing makes a row active; a click opens it without Ctrl", async () => {
    const w = await open();
    const photo = w.findAll(".row")[3]!;
    await photo.trigger("pointerenter");
    expect(active(w)).toBe("Photo");
    await photo.trigger("click");
    expect(opened).toEqual([["Photo", false]]);
    expect(closed).toBe(1);
  });

  it("a file listed twice (a portal on the Desktop) shows the rows of each query, at most 8, and the top row opens what it shows", async () => {
    const names = ["apple", "banana", "cherry", "date", "elder", "fig", "grape", "berry", "bean"];
    const twice = ["Desktop", "Desk"].flatMap((where) =>
      names.map((label) => ({ item: entry({ path: `/d/${label}.txt`, label }), where })),
    );
    const palette = () =>
      mount(Palette, {
        props: {
          items: twice,
          onOpen: (item: FolderEntry, ctrl: boolean) => opened.push([item.label, ctrl]),
          onClose: () => closed++,
        },
        attachTo: document.body,
      });
    // What a palette opened afresh shows for the query.
    async function freshRows(query: string): Promise<string[]> {
      const fresh = palette();
      await nextTick();
      await field(fresh).setValue(query);
      const shown = fresh.findAll(".row").map((row) => row.text());
      fresh.unmount();
      return shown;
    }
    wrapper = palette();
    await nextTick();
    for (const query of ["a", "ap", "a", "", "b", "be", "b"]) {
      await field(wrapper).setValue(query);
      const shown = wrapper.findAll(".row").map((row) => row.text());
      expect(shown, query).toEqual(await freshRows(query));
      expect(shown.length).toBeLessThanOrEqual(8);
    }
    const top = wrapper.get(".row .label").text();
    await wrapper.findAll(".row")[0]!.trigger("click");
    expect(opened).toEqual([[top, false]]);
  });

  it.each([
    {
      what: "Escape",
      act: (w: VueWrapper) => field(w).trigger("keydown", { key: "Escape" }),
    },
    {
      what: "a press on the scrim",
      act: (w: VueWrapper) => w.get(".scrim").trigger("pointerdown"),
    },
  ])("$what closes and opens nothing", async ({ act }) => {
    const w = await open();
    await act(w);
    expect(closed).toBe(1);
    expect(opened).toEqual([]);
  });

  it("keys typed in it do not reach the page", async () => {
    const w = await open();
    let reached = 0;
    const count = () => reached++;
    window.addEventListener("keydown", count);
    await field(w).trigger("keydown", { key: "Delete" });
    window.removeEventListener("keydown", count);
    expect(reached).toBe(0);
  });

  it("text being composed is not the query until it is committed", async () => {
    const w = await open();
    const input = field(w).element;
    input.dispatchEvent(new CompositionEvent("compositionstart"));
    input.value = "bud";
    input.dispatchEvent(new Event("input"));
    await nextTick();
    expect(rows(w)).toEqual(labels.slice(0, 8));
    input.dispatchEvent(new CompositionEvent("compositionend"));
    await nextTick();
    expect(rows(w)).toEqual(["Budget"]);
  });

  it("the field and its frame are named as the dialog is", async () => {
    const w = await open();
    expect(field(w).attributes("placeholder")).toBe("Search files and apps");
    expect(w.get("iframe").attributes("title")).toBe("Search files and apps");
    expect(w.get(".palette").attributes("aria-label")).toBe("Search files and apps");
  });

  it("the field takes the palette's text colour, also when the theme changes while it is open", async () => {
    const around = document.createElement("div");
    around.style.color = "rgb(10, 20, 30)";
    document.body.append(around);
    wrapper = mount(Palette, { props: { items }, attachTo: around });
    await nextTick();
    const root = () => field(wrapper!).element.ownerDocument.documentElement;
    expect(root().style.color).toBe("rgb(10, 20, 30)");
    around.style.color = "rgb(200, 210, 220)";
    await new Promise((resolve) => setTimeout(resolve));
    expect(root().style.color).toBe("rgb(200, 210, 220)");
    wrapper.unmount();
    wrapper = undefined;
    around.remove();
  });
});
