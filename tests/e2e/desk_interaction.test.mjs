// The desk page's interaction with the real host and real files, on a display
// of its own with a window manager: drags between a portal, the desk, a folder
// and the Trash, undo, the clipboard shared with another X client, a move onto
// another file system, and files dragged in from another X client.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { ROOT, waitFor } from "./support/host.mjs";
import { x } from "./support/display.mjs";
import { listen } from "./support/events.mjs";
import {
  BIN,
  expectNotices,
  fence,
  noticeTexts,
  openDesk,
  portal,
  tile,
  writeDoc,
} from "./support/desk.mjs";

const SHOTS = process.env.CORVASTEL_SHOTS;

/** Drags the tile of `path` with the mouse to a point of the page and lets go. */
async function dragTile(page, path, to, { hold } = {}) {
  // A file shown on the desk and in a portal onto the Desktop: the desk's tile.
  const box = await tile(page, path).first().boundingBox();
  assert.ok(box, `no tile for ${path}`);
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 8 });
  if (hold) await hold();
  await page.mouse.up();
}

async function shot(page, name) {
  if (SHOTS) await page.screenshot({ path: join(SHOTS, `${name}.png`) });
}

test("a file dragged from a portal onto the bare desk moves into the Desktop folder, and Undo moves it back", async (t) => {
  const { page, desktop, home } = await openDesk(t, {
    files: ["a.txt"],
    fences: (home) => [portal("work", join(home, "Work"))],
    prepare: (home) => {
      mkdirSync(join(home, "Work"));
      writeFileSync(join(home, "Work", "report.txt"), "the report");
    },
  });
  const work = join(home, "Work");
  await tile(page, join(work, "report.txt")).waitFor();

  await dragTile(
    page,
    join(work, "report.txt"),
    { x: 300, y: 500 },
    {
      hold: async () => {
        await page.locator(".ghost").waitFor({ state: "attached" });
        await shot(page, "interaction-ghost");
      },
    },
  );
  assert.ok(
    await waitFor(() => existsSync(join(desktop, "report.txt"))),
    "moved to the Desktop",
  );
  assert.equal(existsSync(join(work, "report.txt")), false);
  assert.equal(readFileSync(join(desktop, "report.txt"), "utf8"), "the report");
  // Placed around the drop point on the 4 px grid: (300 - 44, 500 - 46).
  await tile(page, join(desktop, "report.txt")).waitFor();
  const spot = await tile(page, join(desktop, "report.txt")).evaluate((el) => ({
    x: el.parentElement.offsetLeft,
    y: el.parentElement.offsetTop,
  }));
  assert.deepEqual(spot, { x: 256, y: 456 });
  await expectNotices(page, ["1 items movedUndo"]);
  await shot(page, "interaction-moved");
  // The button's own type: semi-bold 13 px in the page's fonts.
  assert.deepEqual(
    await page
      .locator(".notice .undo")
      .evaluate((b) => [
        getComputedStyle(b).fontWeight,
        getComputedStyle(b).fontSize,
        getComputedStyle(b).fontFamily ===
          getComputedStyle(document.body).fontFamily,
      ]),
    ["600", "13px", true],
  );

  await page.locator(".notice .undo").click();
  assert.ok(
    await waitFor(() => existsSync(join(work, "report.txt"))),
    "moved back",
  );
  assert.equal(existsSync(join(desktop, "report.txt")), false);
  assert.ok(
    await waitFor(async () => (await noticeTexts(page)).includes("Undone")),
  );
});

test("a file dropped on the Trash tile goes to the Trash with nothing to undo", async (t) => {
  const { page, desktop, trash } = await openDesk(t, {
    files: ["a.txt", "b.txt"],
  });
  await tile(page, join(desktop, "a.txt")).waitFor();
  const bin = await tile(page, BIN).boundingBox();
  await dragTile(
    page,
    join(desktop, "a.txt"),
    { x: bin.x + 40, y: bin.y + 40 },
    {
      hold: async () => {
        await page.locator(`[data-path="${BIN}"].hot`).waitFor();
        await shot(page, "interaction-bin-lit");
      },
    },
  );
  assert.ok(
    await waitFor(() => existsSync(join(trash, "files", "a.txt"))),
    "in Trash/files",
  );
  assert.ok(
    existsSync(join(trash, "info", "a.txt.trashinfo")),
    "with its Trash/info record",
  );
  assert.match(
    readFileSync(join(trash, "info", "a.txt.trashinfo"), "utf8"),
    /Path=.*a\.txt/,
  );
  assert.equal(existsSync(join(desktop, "a.txt")), false);
  await expectNotices(page, ["1 items moved to the Trash"]);
  await page.keyboard.press("Control+z");
  assert.ok(
    await waitFor(async () =>
      (await noticeTexts(page)).includes("Nothing to undo"),
    ),
    "a drop on the Trash records no undo entry",
  );
  assert.equal(existsSync(join(desktop, "a.txt")), false);
});

test("a file dropped on a folder tile moves into that folder", async (t) => {
  const { page, desktop } = await openDesk(t, { files: ["b.txt", "Inbox/"] });
  await tile(page, join(desktop, "b.txt")).waitFor();
  const folder = await tile(page, join(desktop, "Inbox")).boundingBox();
  await dragTile(page, join(desktop, "b.txt"), {
    x: folder.x + 44,
    y: folder.y + 30,
  });
  assert.ok(
    await waitFor(() => existsSync(join(desktop, "Inbox", "b.txt"))),
    "moved in",
  );
  assert.equal(existsSync(join(desktop, "b.txt")), false);
  await expectNotices(page, ["1 items movedUndo"]);
});

test("the clipboard is shared with other X clients in the file manager's format", async (t) => {
  const { page, desktop, screen, home } = await openDesk(t, {
    files: ["c.txt"],
  });
  const clip = (args, input) =>
    execFileSync("xclip", ["-selection", "clipboard", ...args], {
      env: { ...process.env, DISPLAY: screen.display },
      encoding: "utf8",
      input,
      stdio: [input === undefined ? "ignore" : "pipe", "pipe", "ignore"],
    });

  await tile(page, join(desktop, "c.txt")).click();
  await page.keyboard.press("Control+x");
  assert.ok(
    await waitFor(async () =>
      (await noticeTexts(page)).includes("1 items cut"),
    ),
  );
  const uri = pathToFileURL(join(desktop, "c.txt")).href;
  assert.equal(
    clip(["-o", "-t", "x-special/gnome-copied-files"]).trim(),
    `cut\n${uri}`,
  );
  assert.equal(clip(["-o", "-t", "text/uri-list"]).trim(), uri);

  // The other way round: another client copies a file; a paste in the page
  // copies it into the Desktop folder and leaves its source.
  const outside = join(home, "Elsewhere");
  mkdirSync(outside);
  writeFileSync(join(outside, "o.txt"), "from elsewhere");
  const owner = spawn(
    "xclip",
    [
      "-selection",
      "clipboard",
      "-t",
      "x-special/gnome-copied-files",
      "-loops",
      "1",
    ],
    {
      env: { ...process.env, DISPLAY: screen.display },
      stdio: ["pipe", "ignore", "ignore"],
    },
  );
  owner.stdin.end(`copy\n${pathToFileURL(join(outside, "o.txt")).href}`);
  t.after(() => owner.kill());
  assert.ok(
    await waitFor(() => {
      try {
        return clip(["-o", "-t", "TARGETS"]).includes(
          "x-special/gnome-copied-files",
        );
      } catch {
        return false;
      }
    }),
    "the other client owns the clipboard",
  );
  await page.mouse.click(600, 600);
  await page.keyboard.press("Control+v");
  assert.ok(await waitFor(() => existsSync(join(desktop, "o.txt"))), "pasted");
  assert.equal(readFileSync(join(desktop, "o.txt"), "utf8"), "from elsewhere");
  assert.ok(
    existsSync(join(outside, "o.txt")),
    "the source stays after a copy",
  );
  assert.ok(
    await waitFor(async () =>
      (await noticeTexts(page)).includes("1 items pastedUndo"),
    ),
  );
});

test("a move onto another file system copies, says so, and Undo sends the copy to the Trash", async (t) => {
  const stick = mkdtempSync(join(tmpdir(), "corvastel-e2e-stick-"));
  try {
    execFileSync("mount", ["-t", "tmpfs", "-o", "size=4m", "tmpfs", stick], {
      stdio: "ignore",
    });
  } catch {
    rmSync(stick, { recursive: true, force: true });
    t.skip(
      "a tmpfs cannot be mounted here (mounting needs root and a mount namespace that allows it)",
    );
    return;
  }
  t.after(() => {
    execFileSync("umount", ["-l", stick]);
    rmSync(stick, { recursive: true, force: true });
  });
  writeFileSync(join(stick, "photo.txt"), "on the stick");
  const { page, desktop, trash } = await openDesk(t, {
    fences: () => [portal("stick", stick)],
  });
  await tile(page, join(stick, "photo.txt")).waitFor();
  await dragTile(page, join(stick, "photo.txt"), { x: 300, y: 400 });
  assert.ok(
    await waitFor(() => existsSync(join(desktop, "photo.txt"))),
    "copied to the Desktop",
  );
  assert.ok(existsSync(join(stick, "photo.txt")), "the source stays");
  await expectNotices(page, ["1 items copied (different drive)Undo"]);
  await shot(page, "interaction-copied");

  await page.locator(".notice .undo").click();
  assert.ok(
    await waitFor(() => !existsSync(join(desktop, "photo.txt"))),
    "the copy went",
  );
  assert.ok(existsSync(join(trash, "files", "photo.txt")), "to the Trash");
  assert.equal(readFileSync(join(stick, "photo.txt"), "utf8"), "on the stick");
});

test("a file dragged in from another X client lands in the Desktop folder", async (t) => {
  const { page, desktop, screen, host, home } = await openDesk(t, {
    files: [],
  });
  const outside = join(home, "Downloads");
  mkdirSync(outside);
  writeFileSync(join(outside, "in.txt"), "dragged in");
  const events = await listen(host, "drag-over", "desk-0");
  t.after(() => events.close());
  // The host's own drop tests' drag source: a window at (700, 100) that drags the files named.
  const source = spawn(
    join(ROOT, "out", "host_tests"),
    ["--gtest_filter=FileDropSource.*"],
    {
      env: {
        ...process.env,
        DISPLAY: screen.display,
        CORVASTEL_TEST_DRAG_FILES: pathToFileURL(join(outside, "in.txt")).href,
      },
      stdio: ["ignore", "pipe", "ignore"],
    },
  );
  t.after(() => source.kill());
  let said = "";
  source.stdout.on("data", (d) => (said += d));
  assert.ok(
    await waitFor(() => said.includes("drag source ready"), { tries: 400 }),
  );
  const xdo = (...args) => x(screen.display, "xdotool", args);
  const sourceWindow = xdo(
    "search",
    "--onlyvisible",
    "--pid",
    String(source.pid),
  ).split("\n")[0];
  const geometry = xdo("getwindowgeometry", "--shell", sourceWindow);
  const at = Object.fromEntries(geometry.split("\n").map((l) => l.split("=")));
  xdo("mousemove", String(Number(at.X) + 100), String(Number(at.Y) + 100));
  xdo("mousedown", "1");
  for (let px = Number(at.X) + 90; px >= 320; px -= 40)
    xdo("mousemove", String(px), "360");
  xdo("mousemove", "300", "340");
  assert.ok(
    await waitFor(() =>
      events.payloads().some((p) => p.position.x > 250 && p.position.x < 330),
    ),
    "the desk window hears the drag over it",
  );
  xdo("mouseup", "1");
  assert.ok(
    await waitFor(() => existsSync(join(desktop, "in.txt"))),
    "dropped into the Desktop",
  );
  assert.equal(existsSync(join(outside, "in.txt")), false);
  await tile(page, join(desktop, "in.txt")).waitFor();
  await expectNotices(page, ["1 items movedUndo"]);
  await shot(page, "interaction-dropped-in");
});

test("the 51st undoable action drops the oldest from the undo stack", async (t) => {
  const { page, desktop } = await openDesk(t, { files: ["d.txt"] });
  const path = join(desktop, "d.txt");
  await tile(page, path).waitFor();
  const spot = () =>
    tile(page, path).evaluate((el) => [
      el.parentElement.offsetLeft,
      el.parentElement.offsetTop,
    ]);
  const points = Array.from({ length: 51 }, (_, i) => ({
    x: 300 + (i % 10) * 64,
    y: 200 + Math.floor(i / 10) * 80,
  }));
  const placed = [];
  for (const point of points) {
    await dragTile(page, path, point);
    const expected = [
      Math.round((point.x - 44) / 4) * 4,
      Math.round((point.y - 46) / 4) * 4,
    ];
    assert.ok(
      await waitFor(
        async () => JSON.stringify(await spot()) === JSON.stringify(expected),
      ),
      `placed at ${expected}`,
    );
    placed.push(expected);
  }
  // Fifty undos lead back to where the first drag put it, not before it.
  for (let i = 49; i >= 0; i--) {
    await page.keyboard.press("Control+z");
    assert.ok(
      await waitFor(
        async () => JSON.stringify(await spot()) === JSON.stringify(placed[i]),
      ),
      `undo back to drag ${i}`,
    );
  }
  await page.keyboard.press("Control+z");
  assert.ok(
    await waitFor(async () =>
      (await noticeTexts(page)).includes("Nothing to undo"),
    ),
  );
  assert.deepEqual(await spot(), placed[0]);
});

test("a file whose name is not UTF-8 moves into a folder under its very bytes, and its look-alikes stay", async (t) => {
  const latin = Buffer.from("caf\xe9.txt", "latin1");
  const { page, desktop } = await openDesk(t, {
    files: ["café.txt", "caf\uFFFD.txt", "Inbox/"],
    prepare: (home) =>
      writeFileSync(
        Buffer.concat([Buffer.from(join(home, "Desktop") + "/"), latin]),
        "latin-1",
      ),
  });
  // The host hands the stray byte to the page as a character of its own.
  const path = join(desktop, `caf${String.fromCodePoint(0x10ffe9)}.txt`);
  await tile(page, path).waitFor();
  const folder = await tile(page, join(desktop, "Inbox")).boundingBox();
  await dragTile(page, path, { x: folder.x + 44, y: folder.y + 30 });
  const inbox = Buffer.from(join(desktop, "Inbox") + "/");
  assert.ok(
    await waitFor(() => existsSync(Buffer.concat([inbox, latin]))),
    "moved under the same bytes",
  );
  assert.equal(readFileSync(Buffer.concat([inbox, latin]), "utf8"), "latin-1");
  assert.equal(
    existsSync(Buffer.concat([Buffer.from(desktop + "/"), latin])),
    false,
  );
  assert.equal(readFileSync(join(desktop, "café.txt"), "utf8"), "café.txt");
  assert.equal(
    readFileSync(join(desktop, "caf\uFFFD.txt"), "utf8"),
    "caf\uFFFD.txt",
  );
  await expectNotices(page, ["1 items movedUndo"]);
});

test("a name clash never replaces: the file gets a free name, and Undo takes it back under its own", async (t) => {
  const { page, desktop, home } = await openDesk(t, {
    files: ["a.txt"],
    fences: (home) => [portal("work", join(home, "Work"))],
    prepare: (home) => {
      mkdirSync(join(home, "Work"));
      writeFileSync(join(home, "Work", "a.txt"), "from work");
    },
  });
  const work = join(home, "Work", "a.txt");
  await tile(page, work).waitFor();
  await dragTile(page, work, { x: 300, y: 500 });
  const others = () => readdirSync(desktop).filter((name) => name !== "a.txt");
  assert.ok(await waitFor(() => others().length === 1), "moved in beside it");
  assert.equal(readFileSync(join(desktop, others()[0]), "utf8"), "from work");
  assert.equal(readFileSync(join(desktop, "a.txt"), "utf8"), "a.txt");
  await expectNotices(page, ["1 items movedUndo"]);

  await page.keyboard.press("Control+z");
  assert.ok(await waitFor(() => existsSync(work)), "back under its own name");
  assert.equal(readFileSync(work, "utf8"), "from work");
  assert.deepEqual(readdirSync(desktop), ["a.txt"]);
  assert.equal(readFileSync(join(desktop, "a.txt"), "utf8"), "a.txt");
});

test("drops that cannot or need not move a file change nothing on disk", async (t) => {
  const { page, desktop, home } = await openDesk(t, {
    files: ["a.txt", "gone.txt", "Inbox/"],
    // A portal onto the Desktop folder itself.
    fences: (home) => [portal("self", join(home, "Desktop"))],
  });
  const inPortal = (name) =>
    page.locator(`[data-fence="self"] [data-path="${join(desktop, name)}"]`);
  await inPortal("a.txt").waitFor();
  const listing = () => readdirSync(desktop).sort();
  const before = listing();

  // Into the folder the file already lies in: the host leaves it out.
  const body = await page.locator('[data-fence="self"]').boundingBox();
  const loose = page.locator(
    `[data-container="loose"][data-path="${join(desktop, "a.txt")}"]`,
  );
  const box = await loose.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(body.x + body.width - 30, body.y + body.height - 30, {
    steps: 8,
  });
  await page.mouse.up();
  // Undo answers after the drop has run: nothing was recorded or shown.
  await page.keyboard.press("Control+z");
  await expectNotices(page, ["Nothing to undo"]);
  assert.deepEqual(listing(), before);

  // A file taken away while it is dragged: the drop says why, and the
  // folder stays empty.
  const folder = await page
    .locator(`[data-container="loose"][data-path="${join(desktop, "Inbox")}"]`)
    .boundingBox();
  await dragTile(
    page,
    join(desktop, "gone.txt"),
    { x: folder.x + 44, y: folder.y + 30 },
    { hold: async () => rmSync(join(desktop, "gone.txt")) },
  );
  assert.ok(
    await waitFor(async () =>
      (await noticeTexts(page)).some((text) =>
        text.startsWith("That didn't work: "),
      ),
    ),
    "the failure is shown",
  );
  assert.deepEqual(readdirSync(join(desktop, "Inbox")), []);
  assert.equal(readFileSync(join(desktop, "a.txt"), "utf8"), "a.txt");
  assert.ok(existsSync(home));
});

test("a thousand selected files dropped onto a portal all arrive, and Undo brings every one back", async (t) => {
  const names = Array.from(
    { length: 1000 },
    (_, i) => `f${String(i).padStart(4, "0")}.txt`,
  );
  const { page, desktop, home } = await openDesk(t, {
    files: names,
    fences: (home) => [portal("target", join(home, "Target"))],
    prepare: (home) => mkdirSync(join(home, "Target")),
  });
  const target = join(home, "Target");
  // Any file tile drawn on the desk (those that do not fit stand in the
  // overflow well).
  await page
    .locator(`[data-container="loose"][data-path^="${desktop}"]`)
    .first()
    .waitFor();
  const first = await page
    .locator(`[data-container="loose"][data-path^="${desktop}"]`)
    .first()
    .getAttribute("data-path");
  await page.mouse.click(640, 700);
  await page.keyboard.press("Control+a");
  const body = await page.locator('[data-fence="target"]').boundingBox();
  await dragTile(page, first, {
    x: body.x + body.width / 2,
    y: body.y + body.height / 2,
  });
  assert.ok(
    await waitFor(() => readdirSync(target).length === 1000, {
      tries: 1200,
    }),
    "all moved",
  );
  assert.deepEqual(readdirSync(target).sort(), names);
  assert.deepEqual(readdirSync(desktop), []);
  await expectNotices(page, ["1000 items movedUndo"]);

  await page.keyboard.press("Control+z");
  assert.ok(
    await waitFor(() => readdirSync(desktop).length === 1000, {
      tries: 1200,
    }),
    "all back",
  );
  assert.deepEqual(readdirSync(desktop).sort(), names);
  for (const name of [names[0], names[999]])
    assert.equal(readFileSync(join(desktop, name), "utf8"), name);
  assert.deepEqual(readdirSync(target), []);
});

test("more loose files than the grid has cells: each shows, none hides another, a rubber band takes every one it covers", async (t) => {
  const names = Array.from(
    { length: 160 },
    (_, i) => `p${String(i).padStart(3, "0")}.txt`,
  );
  const { page, desktop } = await openDesk(t, { files: names });
  await tile(page, join(desktop, names[0])).waitFor();
  const well = page.locator("[data-well]");
  await well.waitFor();
  // Every tile, the well scrolled down a cell at a time, comes into view
  // and is the element at its own centre: nothing lies over it.
  const { seen, covered } = await page.evaluate(async () => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
    const well = document.querySelector("[data-well]");
    const seen = new Set();
    const covered = [];
    const look = () => {
      const w = well.getBoundingClientRect();
      for (const el of document.querySelectorAll(
        '[data-container="loose"][data-path]',
      )) {
        const r = el.getBoundingClientRect();
        const cx = r.x + r.width / 2;
        const cy = r.y + r.height / 2;
        // A tile of the well counts where its centre is in sight.
        if (well.contains(el) && (cy <= w.top + 1 || cy >= w.bottom - 1))
          continue;
        const path = el.getAttribute("data-path");
        if (el.contains(document.elementFromPoint(cx, cy))) seen.add(path);
        else covered.push(path);
      }
    };
    for (let top = 0; top <= well.scrollHeight; top += 46) {
      well.scrollTop = top;
      await frame();
      await frame();
      look();
    }
    return { seen: [...seen], covered };
  });
  assert.deepEqual(covered, []);
  assert.deepEqual(
    seen.filter((p) => p.startsWith(desktop)).sort(),
    names.map((n) => join(desktop, n)),
  );
  await shot(page, "interaction-overflow-well");

  // A rubber band over the well selects every tile it shows.
  await well.evaluate((el) => (el.scrollTop = 0));
  const box = await well.boundingBox();
  const shown = await well.evaluate((el) => {
    const w = el.getBoundingClientRect();
    return [...el.querySelectorAll("[data-path]")]
      .filter((t) => {
        const r = t.getBoundingClientRect();
        return r.bottom > w.top && r.top < w.bottom;
      })
      .map((t) => t.getAttribute("data-path"));
  });
  assert.ok(shown.length > 1, `the well shows ${shown.length} tiles`);
  // From the bare margin at its right, across it.
  await page.mouse.move(box.x + box.width + 6, box.y + 2);
  await page.mouse.down();
  await page.mouse.move(box.x + 2, box.y + box.height - 2, { steps: 8 });
  await page.mouse.up();
  const inWell = await well
    .locator(".tile.selected")
    .evaluateAll((all) => all.map((t) => t.getAttribute("data-path")));
  assert.deepEqual(inWell, shown);

  // The well's last file is reached by scrolling and taken by a click.
  // The tile is taken by its path once the scrolled well has been drawn,
  // so a list drawn again meanwhile cannot put another tile in its place.
  await well.evaluate(async (el) => {
    el.scrollTop = el.scrollHeight;
    const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
    await frame();
    await frame();
  });
  const lastPath = await well
    .locator("[data-path]")
    .last()
    .getAttribute("data-path");
  await well.locator(`[data-path="${lastPath}"]`).click();
  assert.deepEqual(
    await page
      .locator(".tile.selected")
      .evaluateAll((all) => all.map((t) => t.getAttribute("data-path"))),
    [lastPath],
  );
});

test("a rubber band takes no tile the overflow well has scrolled out of sight", async (t) => {
  const names = Array.from(
    { length: 160 },
    (_, i) => `q${String(i).padStart(3, "0")}.txt`,
  );
  const { page, desktop, host } = await openDesk(t, { files: names });
  await tile(page, join(desktop, names[0])).waitFor();
  // An empty fence over the top of the last column: the well is the run of
  // free cells below it, and what it scrolls up lies behind the fence.
  const width = await page.evaluate(() => innerWidth);
  await writeDoc(host, "layout", {
    version: 1,
    fences: [fence("top", { x: width - 190, y: 0, w: 180, h: 300 })],
    loose: {},
    hidden: false,
  });
  const well = page.locator("[data-well]");
  await waitFor(async () => ((await well.boundingBox())?.y ?? 0) > 250);
  await well.evaluate((el) => (el.scrollTop = el.scrollHeight));
  const box = await well.boundingBox();
  await page.mouse.move(box.x + box.width + 6, box.y + 100);
  await page.mouse.down();
  await page.mouse.move(box.x + 2, box.y - 200, { steps: 8 });
  await page.mouse.up();
  const selected = await page.evaluate(() => {
    const w = document.querySelector("[data-well]").getBoundingClientRect();
    return [...document.querySelectorAll(".tile.selected")].map((t) => {
      const r = t.getBoundingClientRect();
      return {
        inWell: !!t.closest("[data-well]"),
        seen: r.bottom > w.top && r.top < w.bottom,
      };
    });
  });
  assert.ok(
    selected.some((s) => s.inWell),
    "the band took the well's tiles it covers",
  );
  assert.deepEqual(
    selected.filter((s) => s.inWell && !s.seen),
    [],
    "the band took tiles scrolled out of sight",
  );
});
