// The desk page with the real host and a prepared Desktop folder, in
// Chromium: where the tiles stand, fences of every kind, portals following
// their folder, another window's changes, and the look in both themes.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import {
  mkdirSync,
  renameSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from "node:fs";
import { join } from "node:path";
import { ROOT, startHost, waitFor } from "./support/host.mjs";
import { launchChromium, openPage } from "./support/browser.mjs";
import {
  fence,
  fencePaths,
  looseTiles,
  noteAnswers,
  prepareHome,
  WALLPAPER,
  writeDoc,
} from "./support/desk.mjs";
import { startXorg, randr } from "./support/xserver.mjs";

const TRASH = "::{645FF040-5081-101B-9EC6-08002B30309D}";
const SHOTS = join(ROOT, "out", "screenshots");

let browser;
before(async () => {
  browser = await launchChromium();
  mkdirSync(SHOTS, { recursive: true });
});
after(async () => {
  await browser?.close();
});

// Every transition and animation of the page has run to its end.
async function settled(page) {
  await page.evaluate(() =>
    Promise.all(document.getAnimations().map((a) => a.finished)),
  );
}

// A layout document holding these fences and nothing else.
const layoutOf = (fences) => ({ version: 1, hidden: false, loose: {}, fences });

async function openDesk(host, label = "desk-0") {
  const page = await browser.newPage();
  await noteAnswers(page);
  const query = new URLSearchParams({ label, token: host.bridge.token });
  await page.goto(`${host.origin}/desk?${query}`);
  await page
    .locator("main.desk [data-path]")
    .first()
    .waitFor({ timeout: 30000 });
  return page;
}

test("the Trash stands in the top-left cell and the other items follow column by column", async () => {
  const files = Array.from({ length: 9 }, (_, i) => `file${i}.txt`);
  const prepared = prepareHome(["Projects/", ...files]);
  const host = await startHost({ home: prepared.home, env: prepared.env });
  try {
    const page = await openDesk(host);
    let tiles = [];
    await waitFor(async () => (tiles = await looseTiles(page)).length === 11);
    assert.equal(tiles.length, 11, JSON.stringify(tiles));
    assert.deepEqual(tiles[0], { path: TRASH, drop: "bin", x: 12, y: 12 });
    // The viewport is 720 high: seven cells of 92 per column.
    const columns = tiles.map((t) => [t.x, t.y]);
    assert.deepEqual(
      columns,
      Array.from({ length: 11 }, (_, i) => [
        12 + Math.floor(i / 7) * 88,
        12 + (i % 7) * 92,
      ]),
    );
    const projects = tiles.find((t) => t.path.endsWith("/Projects"));
    assert.equal(projects.drop, `folder:${join(prepared.desktop, "Projects")}`);
    await page.close();
  } finally {
    await host.stop();
    rmSync(prepared.home, { recursive: true, force: true });
  }
});

// Waits until the desk's loose tiles, the Trash aside, are these files of
// the Desktop folder (in any order).
async function expectDesktop(page, desktop, names) {
  const paths = names.map((name) => join(desktop, name)).sort();
  const shown = async () =>
    (await looseTiles(page))
      .map((t) => t.path)
      .filter((p) => p !== TRASH)
      .sort();
  const same = async () =>
    JSON.stringify(await shown()) === JSON.stringify(paths);
  if (!(await waitFor(same, { tries: 400 })))
    assert.deepEqual(await shown(), paths);
}

// Ways a Desktop folder goes away and comes back while the program runs.
const desktopAway = [
  {
    what: "deleted and made again",
    away: (desktop) => rmSync(desktop, { recursive: true }),
    back: (desktop) => mkdirSync(desktop),
    kept: [],
  },
  {
    what: "renamed away, a file put in its place, then renamed back",
    away: (desktop) => {
      renameSync(desktop, `${desktop}.away`);
      writeFileSync(desktop, "not a folder");
    },
    back: (desktop) => {
      rmSync(desktop);
      renameSync(`${desktop}.away`, desktop);
    },
    kept: ["first.txt"],
  },
  {
    what: "that is a link, pointed at an empty folder and back",
    prepare: (desktop) => {
      renameSync(desktop, `${desktop}.real`);
      symlinkSync(`${desktop}.real`, desktop);
      mkdirSync(`${desktop}.empty`);
    },
    away: (desktop) => {
      rmSync(desktop);
      symlinkSync(`${desktop}.empty`, desktop);
    },
    back: (desktop) => {
      rmSync(desktop);
      symlinkSync(`${desktop}.real`, desktop);
    },
    kept: ["first.txt"],
  },
];

for (const { what, prepare, away, back, kept } of desktopAway) {
  test(`a Desktop folder ${what} is shown again and followed`, async () => {
    const prepared = prepareHome(["first.txt"]);
    const { desktop } = prepared;
    prepare?.(desktop);
    const host = await startHost({ home: prepared.home, env: prepared.env });
    try {
      const page = await openDesk(host);
      const expectShown = (names) => expectDesktop(page, desktop, names);
      await expectShown(["first.txt"]);
      away(desktop);
      await expectShown([]);
      back(desktop);
      writeFileSync(join(desktop, "second.txt"), "second");
      await expectShown([...kept, "second.txt"]);
      // Its changes are followed from then on.
      writeFileSync(join(desktop, "third.txt"), "third");
      await expectShown([...kept, "second.txt", "third.txt"]);
      await page.close();
    } finally {
      await host.stop();
      rmSync(prepared.home, { recursive: true, force: true });
    }
  });
}

test("a Desktop folder missing at start is shown once it is made", async () => {
  const prepared = prepareHome([]);
  const { desktop } = prepared;
  rmSync(desktop, { recursive: true });
  const host = await startHost({ home: prepared.home, env: prepared.env });
  try {
    const page = await openDesk(host);
    const expectShown = (names) => expectDesktop(page, desktop, names);
    await expectShown([]);
    mkdirSync(desktop);
    writeFileSync(join(desktop, "made.txt"), "made");
    await expectShown(["made.txt"]);
    // Its changes are followed from then on.
    writeFileSync(join(desktop, "next.txt"), "next");
    await expectShown(["made.txt", "next.txt"]);
    await page.close();
  } finally {
    await host.stop();
    rmSync(prepared.home, { recursive: true, force: true });
  }
});

for (const { what, there, sub } of [
  { what: "is deleted while shown", there: true },
  { what: "is not there at start", there: false },
  // Within a root that is there: the host checks it against the root where
  // it will be.
  { what: "is a subfolder not there at start", there: false, sub: "Inner" },
]) {
  test(`a portal whose folder ${what} says so, and lists the folder once it is made`, async () => {
    const prepared = prepareHome([]);
    const root = join(prepared.home, "Box");
    const box = sub ? join(root, sub) : root;
    if (sub) mkdirSync(root);
    if (there) {
      mkdirSync(box);
      writeFileSync(join(box, "one.txt"), "one");
    }
    const host = await startHost({ home: prepared.home, env: prepared.env });
    try {
      await writeDoc(
        host,
        "layout",
        layoutOf([
          fence("p", {
            kind: "portal",
            sort: "name",
            portal: { root, sub: box },
          }),
        ]),
      );
      const page = await openDesk(host);
      const body = page.locator('[data-fence="p"]');
      const expectPaths = async (names) => {
        const paths = names.map((name) => join(box, name));
        const same = async () =>
          JSON.stringify(await fencePaths(page, "p")) === JSON.stringify(paths);
        if (!(await waitFor(same, { tries: 400 })))
          assert.deepEqual(await fencePaths(page, "p"), paths);
      };
      if (there) {
        await expectPaths(["one.txt"]);
        rmSync(box, { recursive: true });
      }
      await body.getByText("This folder no longer exists").waitFor();
      mkdirSync(box);
      writeFileSync(join(box, "two.txt"), "two");
      await expectPaths(["two.txt"]);
      writeFileSync(join(box, "three.txt"), "three");
      await expectPaths(["three.txt", "two.txt"]);
      await page.close();
    } finally {
      await host.stop();
      rmSync(prepared.home, { recursive: true, force: true });
    }
  });
}

test("fences show their items, a portal follows its folder, and both themes look right", async () => {
  const prepared = prepareHome([
    "Report.pdf",
    "budget.xlsx",
    "holiday.jpg",
    "notes.txt",
    "Clients/",
  ]);
  const portalDir = join(prepared.home, "Projects");
  mkdirSync(join(portalDir, "website"), { recursive: true });
  writeFileSync(join(portalDir, "plan.md"), "plan");
  const host = await startHost({ home: prepared.home, env: prepared.env });
  const d = (name) => join(prepared.desktop, name);
  try {
    await writeDoc(host, "layout", {
      version: 1,
      hidden: false,
      loose: {},
      fences: [
        fence("work", {
          title: "Work",
          x: 240,
          y: 40,
          hue: 210,
          // "BUDGET.XLSX" names another file than budget.xlsx, one that
          // is not there: like gone.txt it stays stored and is not drawn.
          items: [
            d("Report.pdf"),
            d("BUDGET.XLSX"),
            d("budget.xlsx"),
            d("gone.txt"),
          ],
        }),
        fence("proj", {
          kind: "portal",
          title: "Projects",
          x: 640,
          y: 40,
          w: 400,
          h: 260,
          hue: 150,
          portal: { root: portalDir, sub: "" },
        }),
        fence("rolled", {
          title: "Archive",
          x: 240,
          y: 320,
          rolled: true,
          hue: 25,
        }),
      ],
    });
    const page = await openDesk(host);
    await page.locator('[data-fence="proj"] [data-path]').first().waitFor();
    assert.deepEqual(await fencePaths(page, "work"), [
      d("Report.pdf"),
      d("budget.xlsx"),
    ]);
    assert.equal(
      await page.locator('[data-fence="work"] .count').textContent(),
      "2",
    );
    assert.deepEqual(await fencePaths(page, "proj"), [
      join(portalDir, "website"),
      join(portalDir, "plan.md"),
    ]);
    const loose = (await looseTiles(page)).map((t) => t.path);
    assert.ok(
      !loose.includes(d("Report.pdf")) && loose.includes(d("notes.txt")),
    );

    // A file made in the portal's folder, once it is watched, shows up
    // without being asked for.
    await page.waitForFunction(() => window.__answered.includes("watch_set"));
    writeFileSync(join(portalDir, "todo.txt"), "todo");
    assert.ok(
      await waitFor(async () =>
        (await fencePaths(page, "proj")).includes(join(portalDir, "todo.txt")),
      ),
      "the portal shows the new file",
    );

    // Double-clicking a folder in the portal goes into it; "‹" comes back.
    await page.dblclick(`[data-path="${join(portalDir, "website")}"]`);
    await page.locator('[data-fence="proj"] .crumb').waitFor();
    assert.equal(
      await page.locator('[data-fence="proj"] .title').textContent(),
      "Projects › website",
    );
    await page.click('[data-fence="proj"] button[title="Up one level"]');
    await page
      .locator('[data-fence="proj"] .crumb')
      .waitFor({ state: "detached" });

    await page.addStyleTag({ content: WALLPAPER });
    await page.mouse.move(5, 700);
    await settled(page);
    await page.screenshot({ path: join(SHOTS, "desk-dark.png") });
    await page.close();

    // The light theme, as a window that starts with it chosen draws it.
    await writeDoc(host, "settings", { theme: "light" });
    const light = await openDesk(host);
    await light
      .locator('main.desk.light [data-fence="proj"] [data-path]')
      .first()
      .waitFor();
    await light.addStyleTag({ content: WALLPAPER });
    await light.mouse.move(5, 700);
    await settled(light);
    await light.screenshot({ path: join(SHOTS, "desk-light.png") });
    await light.close();
  } finally {
    await host.stop();
    rmSync(prepared.home, { recursive: true, force: true });
  }
});

test("a fence body holding more tiles than it shows scrolls under the pointer and keeps its place", async () => {
  const files = Array.from(
    { length: 30 },
    (_, i) => `f${String(i).padStart(2, "0")}.txt`,
  );
  const prepared = prepareHome(files);
  const host = await startHost({ home: prepared.home, env: prepared.env });
  const d = (name) => join(prepared.desktop, name);
  try {
    await writeDoc(host, "settings", { welcomed: true });
    await writeDoc(
      host,
      "layout",
      layoutOf([fence("many", { x: 300, y: 60, items: files.map(d) })]),
    );
    const page = await openDesk(host);
    const last = page.locator(
      `[data-fence="many"] [data-path="${d("f29.txt")}"]`,
    );
    const body = page.locator('[data-fence="many"] [role="list"]');
    await page.locator('[data-fence="many"] [data-path]').first().waitFor();
    assert.equal(await last.count(), 0, "rows out of view are not drawn");

    // The wheel over the body scrolls it, and the rows come into view.
    const box = await body.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    const inView = async () => {
      if ((await last.count()) === 0) return false;
      const tile = await last.boundingBox();
      return (
        tile !== null &&
        tile.y >= box.y - 1 &&
        tile.y + tile.height <= box.y + box.height + 1
      );
    };
    assert.ok(
      await waitFor(async () => {
        await page.mouse.wheel(0, 200);
        return inView();
      }),
      "the last row is scrolled into view",
    );
    const scrolled = await body.evaluate((el) => el.scrollTop);
    assert.ok(scrolled > 0);

    // Once the pointer leaves, the body stays where it was scrolled to.
    await page.mouse.move(5, 700);
    await page.waitForFunction(
      () => !document.querySelector('[data-fence="many"] [role="list"]:hover'),
    );
    assert.equal(await body.evaluate((el) => el.scrollTop), scrolled);
    assert.ok(await inView(), "the last row stays drawn and in view");
  } finally {
    await host.stop();
    rmSync(prepared.home, { recursive: true, force: true });
  }
});

test("fence shadows drawn from slices look like the box shadow they stand for, in both themes", async () => {
  const prepared = prepareHome(["a.txt", "b.txt"]);
  const host = await startHost({ home: prepared.home, env: prepared.env });
  // The box shadow itself, as a fence draws it without the slices.
  const boxShadow =
    ".fence { --fence-drop-shadow: var(--shadow) !important } .fence::before { display: none }";
  try {
    await writeDoc(
      host,
      "layout",
      layoutOf([
        fence("open", { x: 300, y: 100, w: 360, h: 240, hue: 210 }),
        fence("rolled", { x: 760, y: 100, rolled: true, hue: 25 }),
      ]),
    );
    for (const theme of ["dark", "light"]) {
      await writeDoc(host, "settings", { welcomed: true, theme });
      const page = await openDesk(host);
      await page.locator('[data-fence="rolled"]').waitFor();
      await page.addStyleTag({
        content: "html{background:#c8d0da !important}",
      });
      assert.ok(
        await page.evaluate(
          () =>
            getComputedStyle(
              document.querySelector('[data-fence="open"]'),
              "::before",
            ).borderImageSource !== "none",
        ),
        "the open fence draws its shadow from the slices",
      );
      assert.ok(
        await page
          .locator('[data-fence="rolled"]')
          .evaluate((el) => el.classList.contains("low")),
        "a rolled fence keeps the box shadow",
      );
      const clip = { x: 200, y: 20, width: 900, height: 420 };
      await settled(page);
      const sliced = join(SHOTS, `fence-shadow-${theme}-sliced.png`);
      await page.screenshot({ path: sliced, clip });
      await page.addStyleTag({ content: boxShadow });
      await settled(page);
      const blurred = join(SHOTS, `fence-shadow-${theme}-box.png`);
      await page.screenshot({ path: blurred, clip });
      await page.close();
      // The largest difference of any channel of any pixel, 0 to 1.
      const out = await new Promise((resolve) =>
        execFile(
          "compare",
          ["-metric", "PAE", sliced, blurred, "null:"],
          (_e, _o, err) => resolve(err),
        ),
      );
      const largest = Number(/\(([\d.e-]+)\)/.exec(out)?.[1]);
      assert.ok(largest <= 0.04, `${theme}: pixels differ by up to ${out}`);
    }
  } finally {
    await host.stop();
    rmSync(prepared.home, { recursive: true, force: true });
  }
});

test("a fence moved to the other monitor by one window is shown by the other window", async (t) => {
  const server = await startXorg();
  if (server.skip) return t.skip(server.skip);
  const prepared = prepareHome(["a.txt"]);
  let host;
  try {
    await randr(server.display, [
      "--output",
      "DUMMY0",
      "--mode",
      "1280x1024",
      "--pos",
      "0x0",
      "--primary",
    ]);
    await randr(server.display, ["--addmode", "DUMMY1", "1280x1024"]);
    await randr(server.display, [
      "--output",
      "DUMMY1",
      "--mode",
      "1280x1024",
      "--pos",
      "1280x0",
    ]);
    host = await startHost({
      home: prepared.home,
      env: { ...prepared.env, DISPLAY: server.display },
    });
    // The first window's writes are made as that window with no page of its
    // open: its page would file the layout under the display arrangement as
    // it starts, a write that could land after the test's and undo it.
    const second = await openPage(browser, host, "/desk", "desk-1");
    await second.locator("main.desk").waitFor();
    // A fence that stays on the second monitor shows when the write has arrived.
    const layout = (monitor) => ({
      version: 1,
      hidden: false,
      loose: {},
      fences: [
        fence("moving", { title: "Moving", monitor }),
        fence("staying", { title: "Staying", monitor: 1, x: 800 }),
      ],
    });
    // The first window creates the fence on its own monitor ...
    await writeDoc(host, "layout", layout(0), "desk-0");
    await second.locator('[data-fence="staying"]').waitFor();
    assert.equal(await second.locator('[data-fence="moving"]').count(), 0);
    // ... then moves it to the other one.
    await writeDoc(host, "layout", layout(1), "desk-0");
    await second.locator('[data-fence="moving"]').waitFor();
    await second.close();
  } finally {
    await host?.stop();
    await server.stop();
    rmSync(prepared.home, { recursive: true, force: true });
  }
});
