import { beforeEach, describe, expect, it, vi } from "vitest";
import { nextTick } from "vue";
import type { FenceRecord, LayoutDoc } from "../shared";
import { entry, folder, groupFence } from "../shared/testFixtures";
import { createDesk } from "./desk";
import type { Desk } from "./state/deskOps";
import { onFoldersChanged, onSystemChanged } from "./state/hostEvents";
import { followPortals } from "./fences/portals";
import { DESKTOP, deskInfo, host, settle } from "./testing/testHost";

vi.mock("../platform", async () => (await import("./testing/testHost")).platformMock);

const PORTAL_ROOT = "/home/ada/Projects";

function portal(id: string, sub = "", overrides: Partial<FenceRecord> = {}): FenceRecord {
  return groupFence(id, { kind: "portal", portal: { root: PORTAL_ROOT, sub }, ...overrides });
}

async function makeDesk(fences: FenceRecord[] = []): Promise<Desk> {
  host.documents.set("layout", { version: 1, fences, loose: {}, hidden: false });
  const desk = createDesk();
  desk.state.deskDescription = host.deskInfo;
  desk.state.knownFolders = host.folders;
  await settle();
  return desk;
}

const storedLayout = () => host.documents.get("layout") as LayoutDoc;
const storedFence = (id: string) => storedLayout().fences.find((f) => f.id === id)!;

beforeEach(() => host.reset());

describe("fence changes", () => {
  it("stores a committed rectangle with an undo entry, and a live one not at all", async () => {
    const desk = await makeDesk([groupFence("g", { x: 100, y: 100 })]);
    const fence = desk.state.layout.value.fences[0]!;
    const live = desk.ops.fenceRect(fence, { x: 300, y: 200, w: 360, h: 240 }, false, "move");
    expect(live).toEqual({ x: 300, y: 200, w: 360, h: 240 });
    expect(host.callsOf("doc_set")).toEqual([]);
    desk.ops.fenceRect(fence, live, true, "move");
    expect(storedFence("g")).toMatchObject({ x: 300, y: 200 });
    expect(desk.state.undoStack).toEqual([
      {
        kind: "layout",
        before: expect.objectContaining({ fences: [expect.objectContaining({ x: 100 })] }),
      },
    ]);
  });

  it("rolls and unrolls without an undo entry", async () => {
    const desk = await makeDesk([groupFence("g")]);
    desk.ops.toggleRoll(desk.state.layout.value.fences[0]!);
    expect(storedFence("g").rolled).toBe(true);
    desk.ops.toggleRoll(desk.state.layout.value.fences[0]!);
    // Each write leaves once the one before it is answered.
    await settle();
    expect(storedFence("g").rolled).toBe(false);
    expect(desk.state.undoStack).toEqual([]);
  });

  it.each([
    { what: "a new title", text: "  Receipts ", title: "Receipts", undo: 1 },
    { what: "blank text", text: "   ", title: "Old", undo: 0 },
    { what: "the same title", text: "Old", title: "Old", undo: 0 },
  ])("a title edit ending with $what", async ({ text, title, undo }) => {
    const desk = await makeDesk([groupFence("g", { title: "Old" })]);
    desk.state.titleEditFence = "g";
    desk.ops.fenceRename(desk.state.layout.value.fences[0]!, text);
    expect(desk.state.titleEditFence).toBeNull();
    expect(desk.state.layout.value.fences[0]!.title).toBe(title);
    expect(desk.state.undoStack).toHaveLength(undo);
  });

  it("ignores a title edit of a fence whose box is not open", async () => {
    const desk = await makeDesk([groupFence("g", { title: "Old" })]);
    desk.state.titleEditFence = "other";
    desk.ops.fenceRename(desk.state.layout.value.fences[0]!, "New");
    expect(desk.state.titleEditFence).toBe("other");
    expect(desk.state.layout.value.fences[0]!.title).toBe("Old");
  });

  it("creates fences where asked, or in a free spot, on this monitor, with an undo entry", async () => {
    host.deskInfo = deskInfo({ index: 1, count: 2, primary: false });
    const desk = await makeDesk();
    desk.state.viewport = { w: 1280, h: 720 };
    const atPoint = desk.ops.createFence({ title: "Here" }, { x: 300, y: 200 });
    expect(atPoint).toMatchObject({
      title: "Here",
      kind: "group",
      monitor: 1,
      x: 280,
      y: 186,
      w: 360,
      h: 240,
      rolled: false,
      hue: -1,
      iconSize: "auto",
      sort: "manual",
      items: [],
    });
    const game = desk.ops.createFence({ kind: "widget", widget: "aquarium", title: "Fish" });
    expect(game).toMatchObject({ w: 420, h: 280 });
    await settle();
    expect(storedLayout().fences.map((f) => f.title)).toEqual(["Here", "Fish"]);
    expect(desk.state.undoStack.map((e) => e.kind)).toEqual(["layout", "layout"]);
    expect(desk.state.undoStack[1]).toMatchObject({ before: { fences: [{ title: "Here" }] } });
  });
});

describe("portals", () => {
  it("lists shown portals, watches their folders (a missing one for when it is made), and marks a missing folder", async () => {
    host.listings.set(PORTAL_ROOT, [entry({ name: "plan.txt", path: `${PORTAL_ROOT}/plan.txt` })]);
    const desk = await makeDesk([
      portal("p"),
      portal("gone", "", { portal: { root: "/nowhere", sub: "" } }),
    ]);
    const stop = followPortals(desk);
    await settle();
    expect(desk.state.portalStates.p).toMatchObject({ dir: PORTAL_ROOT, missing: false });
    expect(desk.view.fenceItemsById.value.get("p")!.map((i) => i.name)).toEqual(["plan.txt"]);
    expect(host.callsOf("watch_set")).toEqual(
      expect.arrayContaining([
        { paths: [PORTAL_ROOT], root: PORTAL_ROOT },
        { paths: ["/nowhere"], root: "/nowhere" },
      ]),
    );
    expect(desk.state.portalStates.gone).toEqual({ dir: "/nowhere", items: [], missing: true });
    stop();
  });

  it("lists a folder only once its watch stands, so a change made before the watch is not shown stale", async () => {
    host.listings.set(PORTAL_ROOT, [entry({ name: "plan.txt", path: `${PORTAL_ROOT}/plan.txt` })]);
    // The folder is deleted while the host is still starting its watch: no
    // change is ever reported for it.
    host.answers.set("watch_set", () => {
      host.listings.delete(PORTAL_ROOT);
      return null;
    });
    const desk = await makeDesk([portal("p")]);
    const stop = followPortals(desk);
    await settle();
    expect(desk.state.portalStates.p).toEqual({ dir: PORTAL_ROOT, items: [], missing: true });
    // A later listing of the same folder asks for the watch again, not first.
    host.answers.delete("watch_set");
    host.listings.set(PORTAL_ROOT, []);
    host.calls = [];
    onFoldersChanged(desk, [PORTAL_ROOT]);
    await settle();
    expect(host.calls.map((c) => c.command)).toEqual(["list_folder", "watch_set"]);
    expect(desk.state.portalStates.p).toMatchObject({ missing: false });
    stop();
  });

  it("keeps the item list of every fence that another fence's listing does not change", async () => {
    const other = "/home/ada/Other";
    host.desktop = [entry({ name: "a.txt" })];
    host.listings.set(PORTAL_ROOT, [entry({ name: "plan.txt", path: `${PORTAL_ROOT}/plan.txt` })]);
    host.listings.set(other, [entry({ name: "x.txt", path: `${other}/x.txt` })]);
    const desk = await makeDesk([
      portal("p"),
      portal("q", "", { portal: { root: other, sub: "" } }),
      groupFence("g", { items: [`${DESKTOP}/a.txt`] }),
    ]);
    await desk.ops.reloadDesktop();
    const stop = followPortals(desk);
    await settle();
    const before = new Map(desk.view.fenceItemsById.value);
    host.listings.set(PORTAL_ROOT, [
      ...host.listings.get(PORTAL_ROOT)!,
      entry({ name: "road.txt", path: `${PORTAL_ROOT}/road.txt` }),
    ]);
    onFoldersChanged(desk, [PORTAL_ROOT]);
    await settle();
    const after = desk.view.fenceItemsById.value;
    expect(after.get("p")!.map((i) => i.name)).toEqual(["plan.txt", "road.txt"]);
    // The same lists, not equal copies: a fence given the same list is not drawn again.
    expect(after.get("q")).toBe(before.get("q"));
    expect(after.get("g")).toBe(before.get("g"));
    expect(after.get("g")!.map((i) => i.name)).toEqual(["a.txt"]);
    stop();
  });

  it("does not list the portals of another monitor", async () => {
    host.deskInfo = deskInfo({ index: 0, count: 2 });
    const desk = await makeDesk([portal("p", "", { monitor: 1 })]);
    const stop = followPortals(desk);
    await settle();
    expect(host.callsOf("list_folder")).toEqual([]);
    stop();
  });

  it("goes back to the root, stored, when the host finds the folder outside it (a link inside that leads out)", async () => {
    const link = `${PORTAL_ROOT}/link`;
    host.listings.set(PORTAL_ROOT, [entry({ name: "plan.txt", path: `${PORTAL_ROOT}/plan.txt` })]);
    host.answers.set("list_folder", ({ path, root }) => {
      if (root !== PORTAL_ROOT) throw "unexpected";
      if (path === link) throw "outside-root";
      return host.listings.get(path as string);
    });
    const desk = await makeDesk([portal("p", link)]);
    const stop = followPortals(desk);
    await settle();
    expect(host.callsOf("list_folder")).toEqual([
      { path: link, root: PORTAL_ROOT },
      { path: PORTAL_ROOT, root: PORTAL_ROOT },
    ]);
    // Each folder is watched only where it lies in the root.
    expect(host.callsOf("watch_set")).toEqual([
      { paths: [link], root: PORTAL_ROOT },
      { paths: [PORTAL_ROOT], root: PORTAL_ROOT },
    ]);
    expect(storedFence("p").portal).toEqual({ root: PORTAL_ROOT, sub: PORTAL_ROOT });
    expect(desk.view.fenceItemsById.value.get("p")!.map((i) => i.name)).toEqual(["plan.txt"]);
    expect(desk.state.undoStack).toEqual([]);
    stop();
  });

  it("opens a subfolder inside the portal, and any other item with the host", async () => {
    const sub = folder("Sub", { path: `${PORTAL_ROOT}/Sub` });
    const file = entry({ name: "a.txt" });
    const desk = await makeDesk([portal("p")]);
    desk.state.selection.add(file.path);
    desk.ops.activateItem(sub, "p");
    expect(storedFence("p").portal).toEqual({ root: PORTAL_ROOT, sub: sub.path });
    expect(desk.state.selection.size).toBe(0);
    desk.ops.activateItem(folder("Desk folder"), "loose");
    desk.ops.activateItem(file, "p");
    desk.ops.activateItem(folder("Bin", { path: "::{x}", virt: true }), "p");
    expect(host.callsOf("open_item").map((a) => a.path)).toEqual([
      `${DESKTOP}/Desk folder`,
      file.path,
      "::{x}",
    ]);
    expect(desk.state.undoStack).toEqual([]);
  });

  it.each([
    {
      what: "a subfolder goes to its parent",
      sub: `${PORTAL_ROOT}/A/B`,
      after: `${PORTAL_ROOT}/A`,
    },
    {
      what: "a folder named like the root in other letter case, another folder outside it, comes back to the root",
      sub: PORTAL_ROOT.toUpperCase(),
      after: PORTAL_ROOT,
    },
    { what: "the root itself stays", sub: "", after: "" },
    { what: "a top-level folder goes to the root folder", root: "/", sub: "/etc", after: "/" },
    {
      what: "a folder outside the root, from a damaged layout, comes back to the root",
      sub: "/etc/ssl",
      after: PORTAL_ROOT,
    },
  ])(
    "going up: $what",
    async ({ root, sub, after }: { root?: string; sub: string; after: string }) => {
      const desk = await makeDesk([portal("p", sub, root ? { portal: { root, sub } } : {})]);
      desk.ops.portalUp(desk.state.layout.value.fences[0]!);
      expect(desk.state.layout.value.fences[0]!.portal!.sub).toBe(after);
    },
  );

  it("follows navigation and other windows' changes by listing again", async () => {
    host.listings.set(PORTAL_ROOT, []);
    host.listings.set(`${PORTAL_ROOT}/Sub`, [
      entry({ name: "deep.txt", path: `${PORTAL_ROOT}/Sub/deep.txt` }),
    ]);
    const desk = await makeDesk([portal("p")]);
    const stop = followPortals(desk);
    await settle();
    host.emit("doc-changed", {
      name: "layout",
      origin: "desk-1",
      value: { fences: [portal("p", `${PORTAL_ROOT}/Sub`)] },
    });
    await settle();
    expect(desk.state.portalStates.p).toMatchObject({ dir: `${PORTAL_ROOT}/Sub` });
    expect(host.callsOf("list_folder").map((a) => a.path)).toEqual([
      PORTAL_ROOT,
      `${PORTAL_ROOT}/Sub`,
    ]);
    stop();
  });
});

describe("host events", () => {
  it("lists the desktop and the portals whose folders changed, named exactly as they are", async () => {
    host.listings.set(PORTAL_ROOT, []);
    host.listings.set("/home/ada/Other", []);
    const desk = await makeDesk([
      portal("p"),
      portal("q", "", { portal: { root: "/home/ada/Other", sub: "" } }),
    ]);
    const stop = followPortals(desk);
    await settle();
    host.calls = [];
    host.desktop = [entry({ name: "new.txt" })];
    // Folders named like them in other letter case are other folders.
    onFoldersChanged(desk, [DESKTOP.toUpperCase(), PORTAL_ROOT.toLowerCase()]);
    await settle();
    expect(host.callsOf("list_folder")).toEqual([]);
    expect(desk.state.desktopItems.map((i) => i.name)).not.toEqual(["new.txt"]);
    onFoldersChanged(desk, [DESKTOP, PORTAL_ROOT]);
    await settle();
    expect(host.callsOf("list_folder").map((a) => a.path)).toEqual([PORTAL_ROOT]);
    expect(desk.state.desktopItems.map((i) => i.name)).toEqual(["new.txt"]);
    stop();
  });

  it.each([
    { stored: `${PORTAL_ROOT}/`, reported: PORTAL_ROOT },
    { stored: `${PORTAL_ROOT}//`, reported: PORTAL_ROOT },
    { stored: "/", reported: "/" },
  ])("lists a portal stored as $stored when $reported changes", async ({ stored, reported }) => {
    host.listings.set(stored, []);
    const desk = await makeDesk([portal("p", "", { portal: { root: stored, sub: "" } })]);
    const stop = followPortals(desk);
    await settle();
    host.calls = [];
    onFoldersChanged(desk, [reported]);
    await settle();
    expect(host.callsOf("list_folder").map((a) => a.path)).toEqual([stored]);
    stop();
  });

  it("asks again where the Desktop is when it was not there at start, and lists it once it is", async () => {
    const desk = await makeDesk();
    desk.state.knownFolders = { ...host.folders, desktop: "" };
    host.folders = { ...host.folders, desktop: "" };
    onFoldersChanged(desk, ["/home/ada/elsewhere"]);
    await settle();
    expect(desk.state.knownFolders.desktop).toBe("");
    expect(host.callsOf("list_desktop")).toEqual([]);
    host.folders = { ...host.folders, desktop: DESKTOP };
    host.desktop = [entry({ name: "made.txt" })];
    onFoldersChanged(desk, [DESKTOP]);
    await settle();
    expect(desk.state.knownFolders.desktop).toBe(DESKTOP);
    expect(desk.state.desktopItems.map((i) => i.name)).toEqual(["made.txt"]);
  });

  it("ignores folder changes before the known folders arrive", async () => {
    const desk = await makeDesk();
    desk.state.knownFolders = null;
    onFoldersChanged(desk, [DESKTOP]);
    await settle();
    expect(host.callsOf("list_desktop")).toEqual([]);
  });

  it("takes only the activity from a system event", async () => {
    const desk = await makeDesk();
    desk.state.systemState = { accent: "#112233", light: true, busy: false, low_power: false };
    onSystemChanged(desk, { accent: "#ffffff", light: false, busy: true, low_power: true });
    expect(desk.state.systemState).toEqual({
      accent: "#112233",
      light: true,
      busy: true,
      low_power: true,
    });
  });

  it("hands files new since the last listing to the rules, on the primary window only", async () => {
    const desk = await makeDesk();
    const sorted = vi.fn();
    desk.ops.sortNewFiles = sorted;
    host.desktop = [entry({ name: "a.txt" })];
    await desk.ops.reloadDesktop();
    expect(sorted).not.toHaveBeenCalled();
    host.desktop = [entry({ name: "a.txt" }), entry({ name: "b.txt" })];
    await desk.ops.reloadDesktop();
    expect(sorted.mock.calls).toEqual([[[entry({ name: "b.txt" })]]]);
    await nextTick();
  });
});
