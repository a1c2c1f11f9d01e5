// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type VueWrapper } from "@vue/test-utils";
import { entry, groupFence } from "../../shared/testFixtures";
import type { FenceRecord, FolderEntry, LayoutDoc } from "../../shared";
import DeskPage from "../DeskPage.vue";
import { DESKTOP, host, settle } from "../testing/testHost";

vi.mock("../../platform", async () => (await import("../testing/testHost")).platformMock);

// The host short of descriptors: its answers fail for a while, then come
// again. A failure is never taken for an empty desktop, and the desk asks
// again until the host answers.

const FLOOD = "Too many open files";
const PORTAL = "/home/ada/Work";
let wrapper: VueWrapper | undefined;

const files = (...names: string[]): FolderEntry[] => names.map((name) => entry({ name }));
const catchAll = (): FenceRecord =>
  groupFence("rest", { x: 600, rule: { cats: [], pattern: "", catchAll: true } });
const portal = (): FenceRecord =>
  groupFence("p", { kind: "portal", x: 300, portal: { root: PORTAL, sub: PORTAL } });
const tilePaths = (w: VueWrapper, container: string) =>
  w.findAll(`[data-container="${container}"]`).map((t) => t.attributes("data-path"));
const layoutDoc = () => host.documents.get("layout") as LayoutDoc;

/** Makes a command fail while `failing()` holds, and answer as usual after. */
function floodWhile(command: string, failing: () => boolean, answer: () => unknown): void {
  host.answers.set(command, () => {
    if (failing()) throw FLOOD;
    return answer();
  });
}

async function mountDesk(fences: FenceRecord[]): Promise<VueWrapper> {
  host.documents.set("layout", { version: 1, fences, loose: {}, hidden: false });
  wrapper = mount(DeskPage, { attachTo: document.body });
  await settle();
  return wrapper;
}

beforeEach(() => {
  host.reset();
  window.innerWidth = 1280;
  window.innerHeight = 720;
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = undefined;
});

// Each case waits for the page to ask again by itself, up to 5 s: the case
// is given time beyond that on a loaded machine.
describe("a desk whose host fails for a while", { timeout: 20_000 }, () => {
  it("keeps the desktop through failed listings and, once the host answers, sorts only the files that are new", async () => {
    let flooded = false;
    host.desktop = files("a.txt", "b.txt");
    floodWhile(
      "list_desktop",
      () => flooded,
      () => host.desktop,
    );
    const w = await mountDesk([catchAll()]);
    expect(tilePaths(w, "loose")).toEqual([`${DESKTOP}/a.txt`, `${DESKTOP}/b.txt`]);

    flooded = true;
    host.desktop = files("a.txt", "b.txt", "c.txt");
    host.emit("fs-changed", [DESKTOP]);
    await settle();
    expect(tilePaths(w, "loose")).toEqual([`${DESKTOP}/a.txt`, `${DESKTOP}/b.txt`]);
    expect(layoutDoc().fences[0]?.items).toEqual([]);

    // No event comes when the flood ends: the page asks again by itself.
    flooded = false;
    await vi.waitFor(() => expect(tilePaths(w, "rest")).toEqual([`${DESKTOP}/c.txt`]), {
      timeout: 5000,
    });
    expect(tilePaths(w, "loose")).toEqual([`${DESKTOP}/a.txt`, `${DESKTOP}/b.txt`]);
    expect(layoutDoc().fences[0]?.items).toEqual([`${DESKTOP}/c.txt`]);
  });

  it("draws the desk once the window, its folders and the desktop answer after failing at start", async () => {
    let failures = 2;
    host.desktop = files("a.txt");
    const failFirst = (command: string, answer: () => unknown) =>
      floodWhile(command, () => failures > 0, answer);
    failFirst("desk_info", () => host.deskInfo);
    failFirst("get_folders", () => host.folders);
    failFirst("list_desktop", () => host.desktop);
    host.answers.set("doc_get", (args) => {
      if (failures > 0) throw FLOOD;
      return host.documents.get(args.name as string) ?? null;
    });
    const w = await mountDesk([]);
    expect(tilePaths(w, "loose")).toEqual([]);
    failures = 0;
    await vi.waitFor(() => expect(tilePaths(w, "loose")).toEqual([`${DESKTOP}/a.txt`]), {
      timeout: 5000,
    });
  });

  it("lists again a portal whose listing failed once the desktop answers again", async () => {
    let flooded = true;
    host.desktop = files("a.txt");
    host.listings.set(PORTAL, [entry({ path: `${PORTAL}/plan.txt`, name: "plan.txt" })]);
    floodWhile(
      "list_desktop",
      () => flooded,
      () => host.desktop,
    );
    host.answers.set("list_folder", () => {
      if (flooded) throw FLOOD;
      return host.listings.get(PORTAL);
    });
    const w = await mountDesk([portal()]);
    expect(tilePaths(w, "p")).toEqual([]);
    flooded = false;
    await vi.waitFor(() => expect(tilePaths(w, "p")).toEqual([`${PORTAL}/plan.txt`]), {
      timeout: 5000,
    });
  });

  it("lists the desktop and the portals again when the event channel comes back", async () => {
    host.desktop = files("a.txt");
    host.listings.set(PORTAL, []);
    const w = await mountDesk([portal()]);
    host.desktop = files("a.txt", "b.txt");
    host.listings.set(PORTAL, [entry({ path: `${PORTAL}/plan.txt`, name: "plan.txt" })]);
    host.resumeEvents();
    await settle();
    expect(tilePaths(w, "loose")).toEqual([`${DESKTOP}/a.txt`, `${DESKTOP}/b.txt`]);
    expect(tilePaths(w, "p")).toEqual([`${PORTAL}/plan.txt`]);
  });
});
