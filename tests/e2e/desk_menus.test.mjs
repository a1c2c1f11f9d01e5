// The desk's menus, keys, search palette and inline rename with the real host
// and real files, on a display of its own with a window manager: the page's
// own menus in Chromium, and the host's item and background menus and folder
// chooser driven with xdotool as a person would.
import { test } from "node:test";
import assert from "node:assert/strict";
import { appendFileSync, existsSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { execFileSync } from "node:child_process";
import { waitFor } from "./support/host.mjs";
import { x } from "./support/display.mjs";
import { command } from "./support/http.mjs";
import {
  fencePaths,
  noticeTexts,
  openDesk,
  portal,
  tile,
} from "./support/desk.mjs";
import { registerOpener } from "./support/opener.mjs";

const menus = (page) => page.locator('[role="menu"]');
const menuItem = (page, label) =>
  page.getByRole("menuitem", { name: label, exact: false });

/** The rectangles of the open menus, outermost first. */
const menuBoxes = (page) =>
  menus(page).evaluateAll((all) =>
    all.map((el) => {
      const r = el.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    }),
  );

/** The item labels of the top-level menu, separators as "-". */
const menuLabels = (page) =>
  menus(page)
    .first()
    .evaluate((menu) =>
      [...menu.children].map((el) =>
        el.getAttribute("role") === "separator"
          ? "-"
          : (el.querySelector(".label")?.textContent ?? "colours"),
      ),
    );

/** An opened item as a path, whether the opener got a path or a file address. */
const asPath = (text) =>
  text.startsWith("file://") ? fileURLToPath(text) : text;

/** The ids of the host's shown windows on the display. */
function shownWindows(display, pid) {
  return (
    x(display, "xdotool", ["search", "--onlyvisible", "--pid", String(pid)]) ??
    ""
  )
    .split("\n")
    .filter(Boolean);
}

test("F2, a new name and Enter rename the real file, and Ctrl+Z renames it back", async (t) => {
  const { page, desktop } = await openDesk(t, { files: ["draft.txt"] });
  const from = join(desktop, "draft.txt");
  const to = join(desktop, "final.txt");
  await tile(page, from).click();
  await page.keyboard.press("F2");
  const box = tile(page, from).locator("textarea");
  await box.waitFor();
  // Only the name is chosen, so typing keeps the extension.
  assert.equal(
    await box.evaluate((b) => b.value.slice(b.selectionStart, b.selectionEnd)),
    "draft",
  );
  await page.keyboard.type("final");
  await page.keyboard.press("Enter");
  assert.ok(
    await waitFor(() => existsSync(to) && !existsSync(from)),
    "renamed on disk",
  );
  await tile(page, to).waitFor();
  assert.match(await tile(page, to).getAttribute("class"), /\bselected\b/);

  await page.keyboard.press("Control+z");
  assert.ok(
    await waitFor(() => existsSync(from) && !existsSync(to)),
    "renamed back",
  );
  await tile(page, from).waitFor();
});

test("Ctrl+Space finds a file inside a portal, and Ctrl+Enter opens its folder", async (t) => {
  let opener;
  const { page, home } = await openDesk(t, {
    files: ["budget-old.txt"],
    fences: (home) => [portal("work", join(home, "Work"))],
    prepare: (home) => {
      mkdirSync(join(home, "Work"));
      writeFileSync(join(home, "Work", "budget-2027.txt"), "numbers");
      opener = registerOpener({
        dir: home,
        data: join(home, "data"),
        config: join(home, "config"),
        types: ["inode/directory"],
      });
    },
  });
  const work = join(home, "Work");
  await tile(page, join(work, "budget-2027.txt")).waitFor();

  await page.keyboard.press("Control+Space");
  const palette = page.getByRole("dialog", { name: "Search files and apps" });
  await palette.waitFor();
  await page.keyboard.type("budget-20");
  const rows = palette.locator(".row");
  assert.ok(await waitFor(async () => (await rows.count()) === 1), "one match");
  assert.deepEqual(
    await rows
      .first()
      .evaluate((row) => [
        row.querySelector(".label").textContent,
        row.querySelector(".where").textContent,
      ]),
    ["budget-2027.txt", "work"],
  );
  await page.keyboard.press("Control+Enter");
  assert.ok(
    await waitFor(() => opener.opened().map(asPath).includes(work)),
    `the folder is opened: ${opener.opened()}`,
  );
  await palette.waitFor({ state: "detached" });
});

test("a menu opened at the bottom-right corner, and its submenu, stay 4 px inside the window", async (t) => {
  const { page } = await openDesk(t);
  const { width, height } = page.viewportSize();
  await page.mouse.click(width - 2, height - 2, { button: "right" });
  await menus(page).first().waitFor();
  assert.deepEqual(await menuLabels(page), [
    "Search the desktop…",
    "-",
    "New fence",
    "New folder portal…",
    "New folder",
    "Add game",
    "-",
    "Tidy up my desktop",
    "Hide fences",
    "Undo",
    "Refresh",
    "-",
    "More options from the file manager…",
    "Settings",
  ]);
  const inside = (box) =>
    box.left >= 4 &&
    box.top >= 4 &&
    box.right <= width - 4 &&
    box.bottom <= height - 4;
  // Placed once it has been measured: against the corner, 4 px in.
  assert.ok(
    await waitFor(async () => {
      // Its width may have a fraction of a pixel that the measure rounds.
      const [box] = await menuBoxes(page);
      return (
        Math.abs(box.right - (width - 4)) < 1 &&
        Math.abs(box.bottom - (height - 4)) < 1
      );
    }),
    JSON.stringify(await menuBoxes(page)),
  );

  // The submenu, pushed back into the window, covers its own entry: the
  // pointer only passes over the entry.
  const game = await menuItem(page, "Add game").boundingBox();
  await page.mouse.move(game.x + game.width / 2, game.y + game.height / 2);
  assert.ok(
    await waitFor(async () => {
      const boxes = await menuBoxes(page);
      return boxes.length === 2 && boxes.every(inside);
    }),
    JSON.stringify(await menuBoxes(page)),
  );
  await page.keyboard.press("Escape");
  await menus(page).first().waitFor({ state: "detached" });

  // A right click beside an open menu closes it and opens no other.
  await page.mouse.click(300, 300, { button: "right" });
  await menus(page).first().waitFor();
  await page.mouse.click(700, 200, { button: "right" });
  await menus(page).first().waitFor({ state: "detached" });
  await page.evaluate(
    () =>
      new Promise((done) =>
        requestAnimationFrame(() => requestAnimationFrame(done)),
      ),
  );
  assert.equal(await menus(page).count(), 0);
});

test("the host's item menu, driven with xdotool, answers rename into the page's rename box", async (t) => {
  const { page, desktop, screen, host } = await openDesk(t, {
    files: ["letter.txt"],
  });
  const from = join(desktop, "letter.txt");
  const xdo = (...args) => x(screen.display, "xdotool", args);
  // The pointer away from where the menu opens, so no item is lit under it.
  xdo("mousemove", "1200", "700");
  const before = shownWindows(screen.display, host.child.pid);
  const box = await tile(page, from).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2, {
    button: "right",
  });
  assert.ok(
    await waitFor(
      () => shownWindows(screen.display, host.child.pid).length > before.length,
    ),
    "the host shows its menu",
  );
  // From the bottom: Properties, Move to Trash, Rename.
  for (const key of ["Up", "Up", "Up", "Return"]) xdo("key", key);
  const rename = tile(page, from).locator("textarea");
  await rename.waitFor();
  assert.ok(existsSync(from), "the host itself renames nothing");
  await page.keyboard.type("answer");
  await page.keyboard.press("Enter");
  assert.ok(
    await waitFor(
      () => existsSync(join(desktop, "answer.txt")) && !existsSync(from),
    ),
    "renamed from the page's box",
  );
});

/**
 * Makes a folder refuse new items while the test runs: root passes over
 * modes, so for root the folder is made immutable.
 */
function lockFolder(dir) {
  const root = process.getuid() === 0;
  execFileSync(root ? "chattr" : "chmod", [root ? "+i" : "555", dir]);
  return () =>
    execFileSync(root ? "chattr" : "chmod", [root ? "-i" : "755", dir]);
}

test("the host's background menu makes a new folder on the desktop and in a portal, and a locked folder stays as it was", async (t) => {
  const { page, desktop, screen, host, home } = await openDesk(t, {
    files: ["letter.txt"],
    fences: (home) => [
      portal("locked", join(home, "Locked"), { y: 40, h: 200 }),
      portal("work", join(home, "Work"), { y: 300, h: 240 }),
    ],
    prepare: (home) => {
      mkdirSync(join(home, "Locked"));
      writeFileSync(join(home, "Locked", "kept.txt"), "kept");
      mkdirSync(join(home, "Work"));
    },
  });
  const locked = join(home, "Locked");
  const work = join(home, "Work");
  await tile(page, join(locked, "kept.txt")).waitFor();
  const unlock = lockFolder(locked);
  try {
    const xdo = (...args) => x(screen.display, "xdotool", args);
    // The pointer in a corner where no menu opens, so no item is lit under it.
    xdo("mousemove", "1", "1");
    const before = shownWindows(screen.display, host.child.pid).length;
    /** Chooses New folder, third from the bottom, in the host's menu just opened. */
    const chooseNewFolder = async () => {
      assert.ok(
        await waitFor(
          () => shownWindows(screen.display, host.child.pid).length > before,
        ),
        "the host shows its menu",
      );
      for (const key of ["Up", "Up", "Up", "Return"]) xdo("key", key);
      assert.ok(
        await waitFor(
          () => shownWindows(screen.display, host.child.pid).length === before,
        ),
        "the host's menu closes",
      );
    };

    // The desktop's background: through the page's own menu; the new folder
    // comes to the page with the desktop's change.
    await page.mouse.click(300, 300, { button: "right" });
    await menuItem(page, "More options from the file manager").click();
    await chooseNewFolder();
    await tile(page, join(desktop, "New folder")).waitFor();

    // The locked portal first: its listing after the failed choice comes
    // before the other portal's, which is waited for below.
    await page.mouse.click(1080, 220, { button: "right" });
    await chooseNewFolder();

    for (const made of ["New folder", "New folder (2)"]) {
      await page.mouse.click(1080, 520, { button: "right" });
      await chooseNewFolder();
      assert.ok(
        await waitFor(async () =>
          (await fencePaths(page, "work")).includes(join(work, made)),
        ),
        `the portal lists ${made}`,
      );
    }
    assert.deepEqual(await fencePaths(page, "work"), [
      join(work, "New folder"),
      join(work, "New folder (2)"),
    ]);
    assert.deepEqual(await fencePaths(page, "locked"), [
      join(locked, "kept.txt"),
    ]);
    assert.ok(!existsSync(join(locked, "New folder")));
    assert.deepEqual(await noticeTexts(page), []);
  } finally {
    // The temporary home is removed afterwards, which the lock would refuse.
    unlock();
  }
});

test("a new portal asks for its folder in the desktop's chooser, and the new fence lists it", async (t) => {
  const { page, screen, host, home } = await openDesk(t, {
    // The chooser starts in the Downloads folder, where the wanted one is.
    prepare: (home) => {
      const folder = join(home, "Downloads", "Shared stuff");
      mkdirSync(folder, { recursive: true });
      writeFileSync(join(folder, "plan.txt"), "the plan");
      appendFileSync(
        join(home, "config", "user-dirs.dirs"),
        `XDG_DOWNLOAD_DIR="${join(home, "Downloads")}"\n`,
      );
    },
  });
  const folder = join(home, "Downloads", "Shared stuff");
  const xdo = (...args) => x(screen.display, "xdotool", args);
  const chooser = () =>
    xdo(
      "search",
      "--onlyvisible",
      "--name",
      "^Choose the folder this portal shows$",
    )?.split("\n")[0];
  const chooseNewPortal = async () => {
    await page.mouse.click(500, 300, { button: "right" });
    await menuItem(page, "New folder portal…").click();
    let id;
    assert.ok(
      await waitFor(() => (id = chooser())),
      "the chooser is on the display",
    );
    xdo("windowactivate", "--sync", id);
  };

  // A cancel creates nothing.
  await chooseNewPortal();
  xdo("key", "Escape");
  assert.ok(await waitFor(() => !chooser()), "the chooser closes");

  await chooseNewPortal();
  const hostWindows = () => shownWindows(screen.display, host.child.pid).length;
  const withChooser = hostWindows();
  // A loaded display can lose a typed key to the location's completion; the
  // chooser then shows an error box for the wrong path, which Return closes,
  // and the path is typed again.
  for (let attempt = 0; attempt < 3 && chooser(); attempt++) {
    xdo("key", "ctrl+l");
    xdo("key", "ctrl+a");
    xdo("type", "--delay", "20", folder);
    // The location may first complete what was typed; a further Return then
    // takes the folder.
    for (let i = 0; i < 3 && chooser(); i++) {
      xdo("key", "Return");
      await waitFor(() => !chooser() || hostWindows() > withChooser, {
        tries: 40,
      });
      if (chooser() && hostWindows() > withChooser) {
        xdo("key", "Return");
        await waitFor(() => hostWindows() <= withChooser, { tries: 40 });
        break;
      }
    }
  }
  assert.equal(chooser(), undefined, "the chooser took the folder");
  await tile(page, join(folder, "plan.txt")).waitFor();
  const { value: layout } = await command(host, "doc_get", { name: "layout" });
  const portals = layout.fences.filter((f) => f.kind === "portal");
  assert.equal(portals.length, 1, JSON.stringify(layout.fences));
  assert.deepEqual(
    {
      title: portals[0].title,
      portal: portals[0].portal,
      hue: portals[0].hue,
      sort: portals[0].sort,
    },
    {
      title: "Shared stuff",
      portal: { root: folder, sub: folder },
      hue: 205,
      sort: "name",
    },
  );
});

test("the host ends on SIGTERM while the folder chooser shows its error box", async (t) => {
  const { page, screen, host, home } = await openDesk(t, {
    prepare: (home) => {
      mkdirSync(join(home, "Downloads"), { recursive: true });
      appendFileSync(
        join(home, "config", "user-dirs.dirs"),
        `XDG_DOWNLOAD_DIR="${join(home, "Downloads")}"\n`,
      );
    },
  });
  const xdo = (...args) => x(screen.display, "xdotool", args);
  const hostWindows = () => shownWindows(screen.display, host.child.pid).length;
  const before = hostWindows();
  await page.mouse.click(500, 300, { button: "right" });
  await menuItem(page, "New folder portal…").click();
  assert.ok(
    await waitFor(() => hostWindows() > before),
    "the chooser is on the display",
  );
  const withChooser = hostWindows();
  // A name in a folder that is not there: GTK answers with an error box
  // that runs a loop of its own until it is answered.
  for (let i = 0; i < 3 && hostWindows() <= withChooser; i++) {
    xdo("key", "ctrl+l");
    xdo("type", "--delay", "20", join(home, "gone", "inside"));
    xdo("key", "Return");
    await waitFor(() => hostWindows() > withChooser, { tries: 40 });
  }
  assert.ok(hostWindows() > withChooser, "the error box is shown");
  // stop() fails the test when the host outlives SIGTERM.
  const { code } = await host.stop();
  assert.equal(code, 0);
});
