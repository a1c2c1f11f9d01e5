// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DOMWrapper, mount, type VueWrapper } from "@vue/test-utils";
import { entry, groupFence } from "../../shared/testFixtures";
import type { FenceRecord, LayoutDoc } from "../../shared";
import DeskPage from "../DeskPage.vue";
import { DESKTOP, host, settle } from "../testing/testHost";

vi.mock("../../platform", async () => (await import("../testing/testHost")).platformMock);

let wrapper: VueWrapper | undefined;

async function mountDesk(fences: FenceRecord[] = [], settings: Record<string, unknown> = {}) {
  host.documents.set("layout", { version: 1, fences, loose: {}, hidden: false });
  host.documents.set("settings", { version: 1, ...settings });
  wrapper = mount(DeskPage, { attachTo: document.body });
  await settle();
  return wrapper;
}

const layoutDoc = () => host.documents.get("layout") as LayoutDoc;
const labels = (w: VueWrapper) => w.findAll('[role="menuitem"] .label').map((l) => l.text());
const menuItem = (w: VueWrapper, label: string) =>
  w.findAll('[role="menuitem"]').find((b) => b.find(".label").text() === label)!;

beforeEach(() => {
  host.reset();
  window.innerWidth = 1280;
  window.innerHeight = 720;
});
afterEach(() => {
  vi.restoreAllMocks();
  wrapper?.unmount();
  wrapper = undefined;
});

describe("desk menus in the page", () => {
  it("a right click on the empty desk opens the desktop menu; a new fence opens its title box", async () => {
    const w = await mountDesk();
    await w.get("main.desk").trigger("contextmenu", { clientX: 500, clientY: 300 });
    expect(labels(w)).toContain("Tidy up my desktop");
    expect(menuItem(w, "Undo").classes()).toContain("disabled");
    await menuItem(w, "New fence").trigger("click");
    await settle();
    expect(w.find('[role="menu"]').exists()).toBe(false);
    const fences = layoutDoc().fences;
    expect(fences.map((f) => [f.kind, f.title])).toEqual([["group", "New fence"]]);
    expect(w.find(`[data-fence="${fences[0]!.id}"] input`).exists()).toBe(true);
  });

  it("a right click on a tile asks for the system's menu of the selection, not the desktop menu", async () => {
    host.desktop = [entry({ name: "a.txt" }), entry({ name: "b.txt" })];
    host.answers.set("shell_menu", () => null);
    const w = await mountDesk();
    await w
      .get(`[data-path="${DESKTOP}/b.txt"]`)
      .trigger("contextmenu", { clientX: 40, clientY: 50, shiftKey: true });
    await settle();
    expect(w.find('[role="menu"]').exists()).toBe(false);
    expect(host.callsOf("shell_menu")).toEqual([
      { paths: [`${DESKTOP}/b.txt`], x: 40, y: 50, extended: true },
    ]);
  });

  it("the fence's button opens its menu; removing the fence can be undone from the desktop menu", async () => {
    const w = await mountDesk([groupFence("g", { title: "Papers", x: 400, items: ["/x"] })]);
    await w.get('[data-fence="g"] button[aria-label="…"]').trigger("click");
    expect(labels(w)).toContain("Rule for new files");
    await menuItem(w, "Remove fence").trigger("click");
    await settle();
    expect(layoutDoc().fences).toEqual([]);
    expect(w.find('[data-fence="g"]').exists()).toBe(false);
    await w.get("main.desk").trigger("contextmenu", { clientX: 5, clientY: 5 });
    expect(menuItem(w, "Undo").classes()).not.toContain("disabled");
  });

  it.each([
    {
      what: "listed portal",
      listed: true,
      shell: [{ paths: [], x: 60, y: 70, backgroundOf: "/data", extended: false }],
      menu: false,
    },
    { what: "missing portal", listed: false, shell: [], menu: true },
  ])("a right click on the body of a $what", async ({ listed, shell, menu }) => {
    if (listed) host.listings.set("/data", []);
    host.answers.set("shell_menu", () => null);
    const portal = groupFence("p", { kind: "portal", portal: { root: "/data", sub: "/data" } });
    const w = await mountDesk([portal]);
    await w
      .get('[data-fence="p"] [role="list"]')
      .trigger("contextmenu", { clientX: 60, clientY: 70 });
    await settle();
    expect(host.callsOf("shell_menu")).toEqual(shell);
    expect(w.find('[role="menu"]').exists()).toBe(menu);
  });

  it.each([
    {
      what: "a folder picked",
      answer: () => "/home/ada/Music",
      fences: [["portal", "Music", "/home/ada/Music"]],
    },
    { what: "a cancel", answer: () => null, fences: [] },
    {
      what: "a chooser that fails",
      answer: () => {
        throw "no chooser";
      },
      fences: [],
    },
  ])("a new portal after $what", async ({ answer, fences }) => {
    host.answers.set("dialog:open", answer);
    const w = await mountDesk();
    await w.get("main.desk").trigger("contextmenu", { clientX: 200, clientY: 100 });
    await menuItem(w, "New folder portal…").trigger("click");
    await settle();
    expect(host.callsOf("dialog:open")).toEqual([
      { title: "Choose the folder this portal shows", defaultPath: "/home/ada/Downloads" },
    ]);
    expect(layoutDoc().fences.map((f) => [f.kind, f.title, f.portal?.root])).toEqual(fences);
  });

  it.each([
    { dblClick: "toggle", hidden: true },
    { dblClick: "none", hidden: false },
  ])(
    "a double click on the empty desk with $dblClick: hidden $hidden",
    async ({ dblClick, hidden }) => {
      const w = await mountDesk([], { dblClick });
      await w.get("main.desk").trigger("dblclick");
      await settle();
      expect(Boolean(layoutDoc().hidden)).toBe(hidden);
    },
  );

  it("the rule's name pattern is typed in the prompt and stored", async () => {
    const w = await mountDesk([groupFence("g", { x: 400 })]);
    await w.get('[data-fence="g"] button[aria-label="…"]').trigger("click");
    await menuItem(w, "Rule for new files").trigger("pointerenter");
    await menuItem(w, "Name pattern…").trigger("click");
    await settle();
    const input = w.get('[role="dialog"] input');
    await input.setValue("  *invoice* ");
    await input.trigger("keydown", { key: "Enter" });
    await settle();
    expect(w.find('[role="dialog"]:not(.welcome)').exists()).toBe(false);
    expect(layoutDoc().fences[0]!.rule).toEqual({
      cats: [],
      pattern: "*invoice*",
      catchAll: false,
    });
  });

  it("the palette from the desktop menu finds a portal's file; Ctrl+Enter opens its folder", async () => {
    host.desktop = [entry({ name: "a.txt" })];
    host.listings.set("/data", [entry({ path: "/data/sub/invoice.pdf", name: "invoice.pdf" })]);
    const portal = groupFence("p", { kind: "portal", portal: { root: "/data", sub: "/data" } });
    const w = await mountDesk([portal]);
    await w.get("main.desk").trigger("contextmenu", { clientX: 5, clientY: 5 });
    await menuItem(w, "Search the desktop…").trigger("click");
    await settle();
    // The palette's field lives in a frame of its own.
    const frame = w.get<HTMLIFrameElement>('[role="dialog"] iframe').element;
    const input = new DOMWrapper(frame.contentDocument!.querySelector("input")!);
    await input.setValue("invoice");
    await input.trigger("keydown", { key: "Enter", ctrlKey: true });
    await settle();
    expect(host.callsOf("open_item")).toEqual([{ path: "/data/sub" }]);
    expect(w.find('[role="dialog"]:not(.welcome)').exists()).toBe(false);
  });
});
