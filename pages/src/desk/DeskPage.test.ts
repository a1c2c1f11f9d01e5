// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type VueWrapper } from "@vue/test-utils";
import { defineComponent, h, nextTick, onBeforeUnmount } from "vue";
import { entry, folder, groupFence } from "../shared/testFixtures";
import type { FenceRecord } from "../shared";
import DeskPage from "./DeskPage.vue";
import { GAME_MODULES, type GameLoader } from "./gameHost/gameModules";
import { DESKTOP, deskInfo, host, settle } from "./testing/testHost";
import { MAX_DRAWN_FENCES } from "./fences/drawnFences";
import { ModelDisk } from "./testing/testModel";
import { PROGRESS_AFTER_MS } from "./notices/notices";

vi.mock("../platform", async () => (await import("./testing/testHost")).platformMock);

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
  vi.restoreAllMocks();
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
    layout([groupFence("g", { title: "Papers", x: 400, items: [`${DESKTOP}/b.txt`] })]);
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
    { listing: "answered", drawn: [`${DESKTOP}/a.txt`] },
    { listing: "failed", drawn: [] },
  ])(
    "builds the fences only once the listing has $listing, then with what it gave",
    async ({ listing, drawn }) => {
      host.desktop = [entry({ name: "a.txt" })];
      layout([groupFence("g", { items: [`${DESKTOP}/a.txt`] })]);
      let answer = (): void => {};
      const held = new Promise<void>((resolve) => (answer = resolve));
      host.answers.set("list_desktop", async () => {
        await held;
        if (listing === "failed") throw "Too many open files";
        return host.desktop;
      });
      const w = await mountDesk();
      expect(w.find("[data-fence]").exists()).toBe(false);
      answer();
      await settle();
      // A failed listing is no empty desktop: the fence is drawn without it.
      expect(w.find('[data-fence="g"]').exists()).toBe(true);
      expect(tilePaths(w, "g")).toEqual(drawn);
    },
  );

  it("leaves a file on the desk whose name differs only in letter case from one a fence holds", async () => {
    host.desktop = [entry({ name: "a.txt" }), entry({ name: "A.txt" })];
    layout([groupFence("g", { items: [`${DESKTOP}/a.txt`] })]);
    const w = await mountDesk();
    expect(tilePaths(w, "g")).toEqual([`${DESKTOP}/a.txt`]);
    expect(tilePaths(w, "loose")).toEqual([`${DESKTOP}/A.txt`]);
  });

  it("draws each of two fences stored under one id with its own members", async () => {
    host.desktop = [entry({ name: "a.txt" }), entry({ name: "b.txt" })];
    layout([
      groupFence("g", { items: [`${DESKTOP}/a.txt`] }),
      groupFence("g", { x: 500, items: [`${DESKTOP}/b.txt`] }),
    ]);
    const w = await mountDesk();
    const fences = w.findAll("[data-fence]");
    expect(
      fences.map((f) => f.findAll("[data-path]").map((t) => t.attributes("data-path"))),
    ).toEqual([[`${DESKTOP}/a.txt`], [`${DESKTOP}/b.txt`]]);
    expect(new Set(fences.map((f) => f.attributes("data-fence"))).size).toBe(2);
  });

  it.each([
    { size: "small", dpr: 1, px: 32, asked: 32, w: 76, h: 74 },
    { size: "large", dpr: 1.5, px: 64, asked: 96, w: 104, h: 112 },
  ])(
    "a $size tile is one cell and asks its icon lazily at $asked px, a glyph when it fails",
    async (c) => {
      vi.spyOn(window, "devicePixelRatio", "get").mockReturnValue(c.dpr);
      host.documents.set("settings", { iconSize: c.size });
      host.desktop = [entry({ name: "a.txt" }), folder("Work")];
      const w = await mountDesk();
      for (const [name, glyph] of [
        ["a.txt", "📄"],
        ["Work", "📁"],
      ] as const) {
        const tile = w.get(`[data-path="${DESKTOP}/${name}"]`);
        expect(tile.attributes("style")).toContain(`width: ${c.w}px; height: ${c.h}px`);
        const img = tile.get("img");
        // WebKit starts loading an image the moment it learns its source
        // unless it already knows to wait until the image is in view.
        const order = img.element.getAttributeNames();
        expect(order.indexOf("loading")).toBeLessThan(order.indexOf("src"));
        expect(img.attributes("loading")).toBe("lazy");
        expect(img.attributes("decoding")).toBe("async");
        expect(new URL(img.attributes("src")!, "http://x").searchParams.get("s")).toBe(
          String(c.asked),
        );
        expect([img.attributes("width"), img.attributes("height")]).toEqual([
          String(c.px),
          String(c.px),
        ]);
        await img.trigger("error");
        expect(tile.find("img").exists()).toBe(false);
        expect(tile.get(".glyph").text()).toBe(glyph);
        expect(tile.get(".glyph").attributes("style")).toContain(
          `width: ${c.px}px; height: ${c.px}px`,
        );
      }
    },
  );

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
    vi.spyOn(console, "error").mockImplementation(() => {});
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

  it("builds only the fences in the window, and lists only their portals, from a layout of a thousand", async () => {
    host.desktop = [entry({ name: "a.txt" })];
    host.listings.set("/home/ada/Work", []);
    // Five times as many in the window as are built, and as many portals
    // outside it: enough to show the bound, small enough for a loaded machine.
    const fences = Array.from({ length: 1_000 }, (_, i) =>
      i % 2 === 0
        ? groupFence(`in${i}`, { x: (i * 37) % 1000, y: (i * 53) % 500, w: 200, h: 150 })
        : groupFence(`out${i}`, {
            kind: "portal",
            portal: { root: "/home/ada/Work", sub: "/home/ada/Work" },
            x: 3000,
            y: 100,
          }),
    );
    layout(fences);
    const w = await mountDesk();
    const built = w.findAll("[data-fence]").map((f) => f.attributes("data-fence"));
    expect(built).toEqual(
      fences
        .filter((f) => f.id.startsWith("in"))
        .slice(-MAX_DRAWN_FENCES)
        .map((f) => f.id),
    );
    expect(tilePaths(w, "loose")).toEqual([`${DESKTOP}/a.txt`]);
    expect(host.callsOf("list_folder")).toEqual([]);
    // Building a hundred fences in the simulated document takes about a
    // second on an idle machine, several on a loaded one.
  }, 30_000);

  it("shows a warning for a game kind that does not exist", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    error.mockClear();
    layout([groupFence("w", { kind: "widget", widget: "chess" as "aquarium" })]);
    const w = await mountDesk();
    expect(w.get('[data-fence="w"] .failed').text()).toBe("⚠");
    expect(String(error.mock.calls[0]?.[0])).toContain("widget saknas: chess");
  });

  it("shows a portal's missing folder, and its root for a folder named like the root in other letter case, which lies outside it", async () => {
    const root = "/home/ada/Gone";
    layout([
      groupFence("p", { kind: "portal", title: "Gone", portal: { root, sub: root.toUpperCase() } }),
    ]);
    const w = await mountDesk();
    const fence = w.get('[data-fence="p"]');
    expect(fence.get(".empty").text()).toBe("This folder no longer exists");
    expect(fence.get(".title").text()).toBe("Gone");
    expect(fence.find('button[title="Up one level"]').exists()).toBe(false);
    expect(host.callsOf("list_folder").map((a) => a.path)).toEqual([root]);
  });

  it("shows a planted portal that climbs out of its root with .. at its root, and writes the repair", async () => {
    const root = "/home/ada/Documents";
    host.listings.set(root, [entry({ path: `${root}/notes.txt`, name: "notes.txt" })]);
    host.listings.set("/home/ada/outside", [
      entry({ path: "/home/ada/outside/secret.txt", name: "secret.txt" }),
    ]);
    layout([groupFence("p", { kind: "portal", portal: { root, sub: `${root}/../outside` } })]);
    const w = await mountDesk();
    expect(tilePaths(w, "p")).toEqual([`${root}/notes.txt`]);
    expect(host.callsOf("list_folder").map((a) => a.path)).toEqual([root]);
    const stored = host.documents.get("layout") as { fences: FenceRecord[] };
    expect(stored.fences[0]?.portal).toEqual({ root, sub: root });
  });

  it.each([
    { what: "2 px changes nothing", dx: 1, dy: 1, x: 100 },
    { what: "3 px moves the fence", dx: 2, dy: 1, x: 102 },
  ])("a header press moved by $what", async ({ dx, dy, x }) => {
    layout([groupFence("g", { x: 100, y: 300 })]);
    host.documents.set("settings", { snap: false });
    const w = await mountDesk();
    const header = w.get('[data-fence="g"] .header').element;
    pointer(header, "pointerdown", 150, 310);
    pointer(header, "pointermove", 150 + dx, 310 + dy);
    pointer(header, "pointerup", 150 + dx, 310 + dy);
    await settle();
    const writes = host.callsOf("doc_set").filter((a) => a.name === "layout");
    if (x === 100) expect(writes).toEqual([]);
    else
      expect((host.documents.get("layout") as { fences: FenceRecord[] }).fences[0]).toMatchObject({
        x,
        y: 301,
      });
  });

  it("draws the drag ghost outside the desk element, which as a fixed box would keep it below the notices", async () => {
    host.desktop = [entry({ name: "a.txt" })];
    const w = await mountDesk();
    const tile = w.get(`[data-path="${DESKTOP}/a.txt"]`).element;
    pointer(tile, "pointerdown", 50, 50);
    pointer(tile, "pointermove", 70, 70);
    await nextTick();
    const ghost = document.querySelector<HTMLElement>(".ghost");
    expect(ghost).not.toBeNull();
    expect(ghost!.closest("main")).toBeNull();
    // Its badge and icons still follow the theme.
    expect(ghost!.getAttribute("style")).toContain("--accent");
    pointer(tile, "pointerup", 70, 70);
    await settle();
    expect(document.querySelector(".ghost")).toBeNull();
  });

  it.each([
    { what: "a group fence's member", fences: [groupFence("g", { items: [`${DESKTOP}/a.txt`] })] },
    {
      what: "a loose tile with a place",
      fences: [],
      loose: { [`${DESKTOP}/a.txt`]: { m: 0, x: 600, y: 300 } },
    },
  ])(
    "$what sent to the Recycle Bin leaves the desk at once, before it is listed again",
    async (c) => {
      host.desktop = [entry({ name: "a.txt" }), entry({ name: "b.txt" })];
      host.answers.set("trash_items", (args) => ({
        done: (args as { paths: string[] }).paths,
        error: null,
      }));
      layout(c.fences, { loose: c.loose ?? {} });
      const w = await mountDesk();
      const tile = w.get(`[data-path="${DESKTOP}/a.txt"]`).element;
      pointer(tile, "pointerdown", 650, 340);
      pointer(tile, "pointerup", 650, 340);
      window.dispatchEvent(new KeyboardEvent("keydown", { key: "Delete" }));
      await settle();
      expect(host.callsOf("trash_items")).toEqual([{ paths: [`${DESKTOP}/a.txt`], partly: true }]);
      // The folder's change has not been heard: the desktop is not listed again.
      expect(host.callsOf("list_desktop")).toHaveLength(1);
      expect(w.find(`[data-path="${DESKTOP}/a.txt"]`).exists()).toBe(false);
      expect(tilePaths(w, "loose")).toEqual([`${DESKTOP}/b.txt`]);
    },
  );

  it.each([true, false])(
    "shows a long paste's count and stops it at Cancel after the batch under way (cut %s)",
    async (cut) => {
      // The stand-in host pastes over a model of the folders as the host
      // does; each batch answers once the test lets it.
      const SOURCE = "/home/ada/Downloads";
      const names = Array.from({ length: 300 }, (_, i) => `f${String(i).padStart(3, "0")}.txt`);
      const disk = new ModelDisk([DESKTOP, SOURCE]);
      for (const name of names) disk.add(`${SOURCE}/${name}`);
      disk.clipboard = { paths: names.map((n) => `${SOURCE}/${n}`), cut };
      const waiting: (() => void)[] = [];
      host.answers.set("list_desktop", () => disk.listing(DESKTOP));
      host.answers.set("clipboard_files", () => disk.clipboardFiles());
      host.answers.set(
        "clipboard_paste",
        ({ destDir, paths }) =>
          new Promise((resolve) =>
            waiting.push(() => resolve(disk.pastePartly(destDir as string, paths as string[]))),
          ),
      );
      host.answers.set("move_items", ({ paths, destDir, exactName }) =>
        disk.movePartly(paths as string[], destDir as string, exactName as string[]),
      );
      host.answers.set("trash_items", ({ paths }) => disk.trashPartly(paths as string[]));
      const at = (folder: string) => names.filter((n) => disk.has(`${folder}/${n}`));
      const w = await mountDesk();
      const answerBatch = async () => {
        waiting.shift()!();
        await vi.advanceTimersByTimeAsync(0);
      };
      vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
      try {
        window.dispatchEvent(
          new KeyboardEvent("keydown", { key: "v", code: "KeyV", ctrlKey: true }),
        );
        await vi.advanceTimersByTimeAsync(PROGRESS_AFTER_MS - 1);
        expect(w.find("[data-progress]").exists()).toBe(false);
        await answerBatch();
        await vi.advanceTimersByTimeAsync(1);
        expect(w.get("[data-progress] .text").text()).toBe("Pasting 16 of 300 items…");
        // The next batch is under way when the user cancels: it ends, and
        // no other is sent.
        expect(waiting).toHaveLength(1);
        await w.get("[data-progress] button").trigger("click");
        await answerBatch();
        expect(waiting).toHaveLength(0);
        const sent = host.callsOf("clipboard_paste").flatMap((a) => a.paths as string[]);
        expect(sent).toEqual(names.slice(0, sent.length).map((n) => `${SOURCE}/${n}`));
        expect(at(DESKTOP)).toEqual(names.slice(0, sent.length));
        expect(at(SOURCE)).toEqual(cut ? names.slice(sent.length) : names);
        expect(w.find("[data-progress]").exists()).toBe(false);
        expect(w.get(".notices").text()).toContain(`${sent.length} items pasted`);
        expect(w.findAll(".tile.selected")).toHaveLength(sent.length);
        // Its Undo takes back just what was pasted.
        await w.get(".notices button").trigger("click");
        await vi.advanceTimersByTimeAsync(0);
        expect(at(DESKTOP)).toEqual([]);
        expect(at(SOURCE)).toEqual(names);
      } finally {
        vi.useRealTimers();
      }
    },
  );

  it("opens a rolled fence after the pointer rests on it, above the others, and rolls it up when it leaves", async () => {
    layout([groupFence("g", { rolled: true })]);
    const w = await mountDesk();
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    try {
      const fence = w.get('[data-fence="g"]');
      expect(fence.classes()).toContain("rolled");
      expect(fence.find(".body").exists()).toBe(false);
      await fence.trigger("pointerenter");
      vi.advanceTimersByTime(349);
      await nextTick();
      expect(fence.classes()).toContain("rolled");
      vi.advanceTimersByTime(1);
      await nextTick();
      expect(fence.classes()).toEqual(expect.arrayContaining(["peek"]));
      expect(fence.classes()).not.toContain("rolled");
      expect(fence.find(".body").exists()).toBe(true);
      await fence.trigger("pointerleave");
      expect(fence.classes()).toContain("rolled");
      expect(host.callsOf("doc_set").filter((a) => a.name === "layout")).toEqual([]);
    } finally {
      vi.useRealTimers();
    }
  });
});

// A game that counts its saves and shows how it was started.
const CountingGame = defineComponent({
  props: ["mode", "active", "initialState", "onsave", "onexpand", "oncollapse"],
  setup(props) {
    let n = (props.initialState as { n?: number } | null)?.n ?? 0;
    return () =>
      h("div", { class: `game ${props.mode}`, "data-active": String(props.active) }, [
        h(
          "span",
          { class: "start" },
          String((props.initialState as { n?: number } | null)?.n ?? 0),
        ),
        h("button", { class: "save", onClick: () => props.onsave({ n: ++n }) }),
        h("button", {
          class: "expand",
          "aria-label": "Enlarge",
          onClick: () => props.onexpand?.(),
        }),
        h("button", { class: "collapse", onClick: () => props.oncollapse?.() }),
      ]);
  },
});

// A game that, like the real ones, saves its latest moves only as it goes.
const SavingAsItGoes = defineComponent({
  props: ["mode", "initialState", "onsave", "onexpand", "oncollapse"],
  setup(props) {
    const start = (props.initialState as { n?: number } | null)?.n ?? 0;
    let n = start;
    onBeforeUnmount(() => props.onsave({ n }));
    return () =>
      h("div", { class: `game ${props.mode}` }, [
        h("span", { class: "start" }, String(start)),
        h("button", { class: "play", onClick: () => n++ }),
        h("button", { class: "expand", onClick: () => props.onexpand?.() }),
        h("button", { class: "collapse", onClick: () => props.oncollapse?.() }),
      ]);
  },
});

describe("widget fences", () => {
  const modules = GAME_MODULES as Record<string, GameLoader>;
  beforeEach(() => {
    modules.counting = async () => ({ default: CountingGame });
    modules.saving = async () => ({ default: SavingAsItGoes });
  });
  afterEach(() => {
    delete modules.counting;
    delete modules.saving;
  });

  it("starts each view where the one that closed left off, enlarged and back", async () => {
    host.documents.set("game-w", { n: 5 });
    layout([groupFence("w", { kind: "widget", widget: "saving" as "aquarium", title: "Fish" })]);
    const w = await mountDesk();
    const play = async (times: number) => {
      for (let i = 0; i < times; i++) await w.get(".game .play").trigger("click");
    };
    expect(w.get(".game.compact .start").text()).toBe("5");
    await play(2);
    await w.get(".game .expand").trigger("click");
    await settle();
    expect(w.get(".game.expanded .start").text()).toBe("7");
    await play(3);
    await w.get(".game .collapse").trigger("click");
    await settle();
    expect(w.get(".game.compact .start").text()).toBe("10");
  });

  it("runs a game once: expanded over the window, then compact again from its last save", async () => {
    host.documents.set("game-w", { n: 5 });
    layout([groupFence("w", { kind: "widget", widget: "counting" as "aquarium", title: "Fish" })]);
    const w = await mountDesk();
    expect(w.get('[data-fence="w"] .game.compact .start').text()).toBe("5");
    expect(w.get(".game").attributes("data-active")).toBe("true");

    await w.get(".game .expand").trigger("click");
    await settle();
    expect(w.find('[data-fence="w"] .game').exists()).toBe(false);
    const dialog = w.get('[role="dialog"]');
    expect(dialog.attributes("aria-label")).toBe("Fish");
    await dialog.get(".game.expanded .save").trigger("click");
    await dialog.get(".game.expanded .save").trigger("click");
    expect(host.callsOf("doc_set").filter((a) => a.name === "game-w")).toEqual([
      { name: "game-w", value: { n: 6 }, broadcast: false },
      { name: "game-w", value: { n: 7 }, broadcast: false },
    ]);

    // The document is read no more: the page's own last save wins.
    host.documents.set("game-w", { n: 0 });
    await dialog.get(".game.expanded .collapse").trigger("click");
    await settle();
    expect(w.find('[role="dialog"][aria-label="Fish"]').exists()).toBe(false);
    expect(w.get('[data-fence="w"] .game.compact .start').text()).toBe("7");
  });

  it("draws the fence's glass under the body only while no game covers it", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    layout([
      groupFence("w", { kind: "widget", widget: "counting" as "aquarium", title: "Fish" }),
      groupFence("x", { kind: "widget", widget: "chess" as "aquarium", x: 600 }),
    ]);
    const w = await mountDesk();
    const playing = (id: string) => ({
      fence: w.get(`[data-fence="${id}"]`).classes().includes("playing"),
      glass: w.find(`[data-fence="${id}"] .widget-glass`).exists(),
    });
    const covered = { fence: true, glass: true };
    const bare = { fence: false, glass: false };
    expect(playing("w")).toEqual(covered);
    expect(playing("x")).toEqual(bare);

    await w.get('[data-fence="w"] .game .expand').trigger("click");
    await settle();
    expect(playing("w")).toEqual(bare);
    await w.get('[role="dialog"] .game.expanded .collapse').trigger("click");
    await settle();
    expect(playing("w")).toEqual(covered);
  });

  it("keeps the keyboard in the enlarged game and gives it back where it was", async () => {
    host.documents.set("settings", { welcomed: true });
    layout([
      groupFence("a", { kind: "widget", widget: "counting" as "aquarium", title: "Fish" }),
      groupFence("b", { kind: "widget", widget: "counting" as "aquarium", title: "War", x: 600 }),
    ]);
    const w = await mountDesk();
    const enlarge = w.get<HTMLButtonElement>('[data-fence="a"] .expand').element;
    enlarge.focus();
    await w.get('[data-fence="a"] .expand').trigger("click");
    await settle();
    const dialog = w.get('[role="dialog"]').element as HTMLElement;
    expect(document.activeElement).toBe(dialog);
    expect(w.get("main.desk").attributes("inert")).toBeDefined();

    // Tab and Shift+Tab go round the game's controls and never leave them.
    const press = (shiftKey: boolean) =>
      document.activeElement!.dispatchEvent(
        new KeyboardEvent("keydown", { key: "Tab", shiftKey, bubbles: true, cancelable: true }),
      );
    for (const { shiftKey, order } of [
      { shiftKey: false, order: ["save", "expand", "collapse", "save", "expand"] },
      { shiftKey: true, order: ["save", "collapse", "expand", "save", "collapse"] },
    ]) {
      const seen = order.map(() => {
        press(shiftKey);
        const active = document.activeElement!;
        expect(dialog.contains(active)).toBe(true);
        return active.className;
      });
      expect(seen).toEqual(order);
    }

    // The other game's enlarge button behind the overlay opens nothing.
    await w.get('[data-fence="b"] .expand').trigger("click");
    await settle();
    expect(w.findAll('[role="dialog"]').map((d) => d.attributes("aria-label"))).toEqual(["Fish"]);

    // Closed, the focus is on the enlarge button of the game back in its fence.
    await w.get('[role="dialog"] .collapse').trigger("click");
    await settle();
    expect(w.find('[role="dialog"]').exists()).toBe(false);
    expect(w.get("main.desk").attributes("inert")).toBeUndefined();
    expect(document.activeElement).toBe(w.get('[data-fence="a"] .expand').element);
  });

  it("pauses a game that nobody can see and runs it again once it shows", async () => {
    layout([
      groupFence("w", {
        kind: "widget",
        widget: "counting" as "aquarium",
        x: 100,
        y: 100,
        w: 400,
        h: 300,
      }),
    ]);
    const over = (x: number, y: number, w: number, h: number) => ({ x, y, w, h });
    host.answers.set("desk_cover", () => ({ covered: [over(0, 0, 800, 600)], screen_off: false }));
    const w = await mountDesk();
    const active = () => w.get(".game").attributes("data-active");
    expect(active()).toBe("false");
    for (const { what, covered, screenOff, expected } of [
      { what: "nothing over it", covered: [], screenOff: false, expected: "true" },
      {
        what: "a window over part of it",
        covered: [over(0, 0, 300, 600)],
        screenOff: false,
        expected: "true",
      },
      {
        what: "two windows over all of it",
        covered: [over(0, 0, 300, 600), over(300, 50, 300, 400)],
        screenOff: false,
        expected: "false",
      },
      {
        what: "a window elsewhere, the screen off",
        covered: [over(600, 0, 10, 10)],
        screenOff: true,
        expected: "false",
      },
      { what: "the screen back on", covered: [], screenOff: false, expected: "true" },
    ]) {
      host.emit("desk-cover", { covered, screen_off: screenOff });
      await settle();
      expect(active(), what).toBe(expected);
    }

    // Enlarged, the game fills the window: only a window over all of it hides it.
    await w.get(".game .expand").trigger("click");
    await settle();
    const expandedActive = () => w.get(".game.expanded").attributes("data-active");
    host.emit("desk-cover", { covered: [over(100, 100, 400, 300)], screen_off: false });
    await settle();
    expect(expandedActive()).toBe("true");
    host.emit("desk-cover", { covered: [over(0, 0, 5000, 5000)], screen_off: false });
    await settle();
    expect(expandedActive()).toBe("false");
  });

  it("pauses a game while the page is hidden or a program runs full screen", async () => {
    layout([groupFence("w", { kind: "widget", widget: "counting" as "aquarium" })]);
    host.system = { accent: null, light: false, busy: true, low_power: false };
    const w = await mountDesk();
    expect(w.get(".game").attributes("data-active")).toBe("false");
  });
});

function pointer(target: Element, type: string, clientX: number, clientY: number): void {
  target.dispatchEvent(
    new PointerEvent(type, { bubbles: true, button: 0, pointerId: 1, clientX, clientY }),
  );
}
