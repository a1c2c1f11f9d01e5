// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type VueWrapper } from "@vue/test-utils";
import { entry, folder, groupFence } from "../shared/testFixtures";
import type { FenceRecord } from "../shared";
import DeskPage from "./DeskPage.vue";
import { DESKTOP, deskInfo, host, settle } from "./testHost";

vi.mock("../platform", async () => (await import("./testHost")).platformMock);

let wrapper: VueWrapper | undefined;

async function mountDesk(): Promise<VueWrapper> {
  wrapper = mount(DeskPage, { attachTo: document.body });
  await settle();
  return wrapper;
}

function layout(fences: FenceRecord[], extra: Record<string, unknown> = {}): void {
  host.documents.set("layout", { version: 1, fences, loose: {}, hidden: false, ...extra });
}

const tilePaths = (w: VueWrapper, container: string) =>
  w.findAll(`[data-container="${container}"]`).map((t) => t.attributes("data-path"));

beforeEach(() => {
  host.reset();
  window.innerWidth = 1280;
  window.innerHeight = 720;
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = undefined;
});

describe("DeskPage", () => {
  it("draws nothing until the window and its folders are known", async () => {
    host.deskInfo = null;
    host.desktop = [entry({ name: "a.txt" })];
    const w = await mountDesk();
    expect(w.findAll("[data-path]")).toHaveLength(0);
  });

  it("draws the desktop's loose tiles and its fences with their items", async () => {
    host.desktop = [entry({ name: "a.txt" }), entry({ name: "b.txt" }), folder("Work")];
    layout([groupFence("g", { title: "Papers", x: 400, items: [`${DESKTOP}/B.TXT`] })]);
    const w = await mountDesk();
    expect(tilePaths(w, "loose")).toEqual([`${DESKTOP}/a.txt`, `${DESKTOP}/Work`]);
    expect(tilePaths(w, "g")).toEqual([`${DESKTOP}/b.txt`]);
    const fence = w.get('[data-fence="g"]');
    expect(fence.attributes("data-drop")).toBe("fence:g");
    expect(fence.get(".title").text()).toBe("Papers");
    expect(fence.get(".count").text()).toBe("1");
    expect(w.get(`[data-path="${DESKTOP}/Work"]`).attributes("data-drop")).toBe(
      `folder:${DESKTOP}/Work`,
    );
  });

  it.each([
    { what: "primary", primary: true, index: 0, shown: true },
    { what: "other", primary: false, index: 1, shown: false },
  ])("a fence of a monitor that is gone: $what window shows it: $shown", async (c) => {
    host.deskInfo = deskInfo({ index: c.index, primary: c.primary, count: 2 });
    layout([groupFence("gone", { monitor: 3, x: 40, y: 50 })]);
    const w = await mountDesk();
    const fence = w.find('[data-fence="gone"]');
    expect(fence.exists()).toBe(c.shown);
    if (c.shown) expect(fence.attributes("style")).toContain("left: 40px; top: 50px");
  });

  it("fades the hidden layout except the widget fences", async () => {
    host.desktop = [entry({ name: "a.txt" })];
    layout(
      [
        groupFence("g", { x: 400 }),
        groupFence("w", { kind: "widget", widget: "aquarium", x: 800 }),
      ],
      { hidden: true },
    );
    const w = await mountDesk();
    const layerOf = (selector: string) => w.get(selector).element.closest(".layer")!;
    expect(layerOf(`[data-path="${DESKTOP}/a.txt"]`).classList.contains("hidden")).toBe(true);
    expect(layerOf('[data-fence="g"]').classList.contains("hidden")).toBe(true);
    expect(layerOf('[data-fence="w"]').classList.contains("hidden")).toBe(false);
    expect(w.get('[data-fence="w"]').attributes("data-drop")).toBeUndefined();
  });

  it("shows a warning for a game kind that does not exist", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    layout([groupFence("w", { kind: "widget", widget: "chess" as "aquarium" })]);
    const w = await mountDesk();
    expect(w.get('[data-fence="w"] .failed').text()).toBe("⚠");
    expect(String(error.mock.calls[0]?.[0])).toContain("widget saknas: chess");
    error.mockRestore();
  });
});
