// The desk's layout work with the real host and real files on Xorg's dummy
// driver: monitors plugged in and out with xrandr, a new file sorted into the
// fence whose rule matches, the desktop tidied into category fences and
// undone with Ctrl+Z, the first run's welcome card, and the update notice
// against a loopback update server.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import {
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ROOT, removeHome, startHost, waitFor } from "./support/host.mjs";
import { launchChromium, openPage } from "./support/browser.mjs";
import { command, operation } from "./support/http.mjs";
import { listen } from "./support/events.mjs";
import {
  BIN,
  fence,
  fencePaths,
  noteAnswers,
  prepareHome,
  WALLPAPER,
  writeDoc,
} from "./support/desk.mjs";
import {
  monitorOn,
  randr,
  startOpenbox,
  startXorg,
} from "./support/xserver.mjs";
import { startPageServer } from "./support/vitePage.mjs";
import { engineShots, startWebKit } from "./support/webkit.mjs";
import {
  NEXT_EXE,
  installedCopy,
  makeKey,
  manifest,
  sign,
  startUpdateServer,
} from "./support/update_server.mjs";

const SHOTS = join(ROOT, "out", "screenshots");
const RESTORED = "Your displays changed. The layout for this setup is back.";
const ONE = "1280x1024@0,0*1.00";
const TWO = "1280x1024@0,0*1.00|1920x1080@1280,0*1.00";

let browser;
before(async () => {
  mkdirSync(SHOTS, { recursive: true });
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

/**
 * Xorg with one 1280 × 1024 monitor and openbox, a host in a private home
 * whose Desktop holds `files`, and the documents given. Everything ends with
 * the test.
 */
async function deskOnXorg(
  t,
  { files = [], settings, layout, host: hostOptions = {} },
) {
  const server = await startXorg();
  if (server.skip) {
    t.skip(server.skip);
    return null;
  }
  const { home, desktop, env } = prepareHome(files);
  const cleanups = [() => server.stop(), () => removeHome(home)];
  t.after(async () => {
    for (const cleanup of cleanups.reverse()) await cleanup();
  });
  const { display } = server;
  await randr(display, [
    "--output",
    "DUMMY0",
    "--mode",
    "1280x1024",
    "--pos",
    "0x0",
    "--primary",
  ]);
  const wm = await startOpenbox(display);
  cleanups.push(() => wm.stop());
  const host = await startHost({
    home,
    ...hostOptions,
    env: { ...env, DISPLAY: display, ...hostOptions.env },
  });
  cleanups.push(() => host.stop());
  if (settings) await writeDoc(host, "settings", settings);
  if (layout) await writeDoc(host, "layout", layout(desktop));
  return { display, home, desktop, host };
}

/**
 * Opens the desk page of window `label` at its size over a wallpaper. Every
 * text a notice shows is kept in window.__notices as it appears, since
 * notices leave after a few seconds.
 */
async function openDesk(host, label, prepare = async () => {}) {
  const { value: info } = await command(host, "desk_info", {}, { label });
  const page = await openPage(browser, host, "/desk", label, async (page) => {
    await page.setViewportSize({ width: info.width, height: info.height });
    await prepare(page);
    await page.addInitScript(() => {
      window.__notices = [];
      const last = new WeakMap();
      new MutationObserver(() => {
        for (const text of document.querySelectorAll(".notice .text")) {
          const now = text.textContent.trim();
          if (last.get(text) !== now) window.__notices.push(now);
          last.set(text, now);
        }
      }).observe(document, {
        subtree: true,
        childList: true,
        characterData: true,
      });
    });
  });
  await page.addStyleTag({ content: WALLPAPER });
  return page;
}

const seenNotices = (page) => page.evaluate(() => window.__notices.slice());

/** The notices shown now, each as its text and its buttons. */
const noticeColumn = (page) =>
  page
    .locator(".notices .notice")
    .evaluateAll((all) =>
      all.map((n) =>
        [
          n.querySelector(".text").textContent.trim(),
          ...[...n.querySelectorAll("button")].map((b) => b.textContent.trim()),
        ].join(" | "),
      ),
    );

async function expectColumn(page, wanted, what) {
  const same = async () =>
    JSON.stringify(await noticeColumn(page)) === JSON.stringify(wanted);
  assert.ok(
    await waitFor(same, { tries: 400 }),
    `${what}: ${JSON.stringify(await noticeColumn(page))}`,
  );
}

async function storedLayout(host) {
  return (await command(host, "doc_get", { name: "layout" })).value;
}

/** Waits until the stored layout satisfies `check`; gives that layout. */
async function layoutWhen(host, check, what) {
  let layout;
  assert.ok(
    await waitFor(async () => check((layout = await storedLayout(host))), {
      tries: 400,
    }),
    `${what}: ${JSON.stringify(layout)}`,
  );
  return layout;
}

const geometry = ({ monitor, x, y, w, h, rolled }) => ({
  monitor,
  x,
  y,
  w,
  h,
  rolled,
});

/** The desk windows of the arrangement `key` once the host has made them all, by label. */
async function windowsOf(host, key) {
  let windows = {};
  const made = await waitFor(
    async () => {
      windows = {};
      for (let i = 0; i < 4; i++) {
        const label = `desk-${i}`;
        const { status, value } = await command(
          host,
          "desk_info",
          {},
          { label },
        );
        if (status === 200 && value) windows[label] = value;
      }
      const infos = Object.values(windows);
      // Windows made one after the other during a display change can each
      // answer before the last of them has learnt which monitor is primary.
      return (
        infos.length > 0 &&
        infos.every(
          (info) => info.setup === key && info.count === infos.length,
        ) &&
        infos.filter((info) => info.primary).length === 1
      );
    },
    { tries: 300, delay: 100 },
  );
  assert.ok(made, `the windows of ${key}: ${JSON.stringify(windows)}`);
  const primary = Object.keys(windows).find((label) => windows[label].primary);
  return { windows, primary };
}

async function fenceBox(page, id) {
  return page
    .locator(`[data-fence="${id}"]`)
    .evaluate((el) => [el.offsetLeft, el.offsetTop]);
}

test("each display arrangement keeps its own fence geometry; a return brings it back with the notice, from the primary window only", async (t) => {
  const desk = await deskOnXorg(t, {
    files: ["a.txt"],
    settings: { locale: "en", welcomed: true },
    layout: () => ({
      version: 1,
      hidden: false,
      loose: {},
      fences: [fence("work", { title: "Work", x: 400, y: 40 })],
    }),
  });
  if (!desk) return;
  const { display, host } = desk;
  const first = { monitor: 0, x: 400, y: 40, w: 360, h: 240, rolled: false };
  // Heard as the settings window, which display changes leave standing.
  assert.equal((await command(host, "open_settings")).status, 200);
  const changes = await listen(host, "doc-changed", "settings");
  t.after(() => changes.close());
  // Only a primary window ever changes the arrangement the layout is filed under.
  const order = [];
  const setupChangers = () => {
    const out = [];
    let setup;
    for (const { name, value, origin } of changes.payloads()) {
      if (name !== "layout") continue;
      if (value.setup !== setup) out.push(origin);
      setup = value.setup;
    }
    return out;
  };

  // A first start records the monitor's key silently.
  let { primary } = await windowsOf(host, ONE);
  order.push(primary);
  let page = await openDesk(host, primary);
  await page.locator('[data-fence="work"]').waitFor();
  await layoutWhen(host, (l) => l.setup === ONE, "the first key recorded");
  assert.deepEqual(await seenNotices(page), []);
  await page.close();

  // A second monitor: the geometry goes on under the new key and the old one
  // waits under the old key; no notice. The fence is moved here.
  await monitorOn(display, "DUMMY1", "1920x1080", "1280x0");
  const two = await windowsOf(host, TWO);
  assert.equal(Object.keys(two.windows).length, 2);
  order.push(two.primary);
  const other = Object.keys(two.windows).find((label) => label !== two.primary);
  assert.equal(two.windows[other].primary, false);
  const pages = {};
  for (const label of Object.keys(two.windows)) {
    pages[label] = await openDesk(host, label, noteAnswers);
    // Each page has everything the switch looks at.
    await pages[label].waitForFunction(
      () =>
        ["desk_info", "get_folders"].every((c) =>
          window.__answered.includes(c),
        ) && window.__answered.filter((c) => c === "doc_get").length >= 2,
    );
  }
  let filed = await layoutWhen(
    host,
    (l) => l.setup === TWO,
    "the second key recorded",
  );
  assert.deepEqual(geometry(filed.setups[ONE].fences.work), first);
  // The fence stands on monitor 0, whichever window that is.
  const holder = Object.keys(two.windows).find(
    (label) => two.windows[label].index === 0,
  );
  const header = pages[holder].locator('[data-fence="work"] .header');
  const box = await header.boundingBox();
  await pages[holder].mouse.move(box.x + 60, box.y + 12);
  await pages[holder].mouse.down();
  await pages[holder].mouse.move(box.x + 260, box.y + 312, { steps: 8 });
  await pages[holder].mouse.up();
  filed = await layoutWhen(
    host,
    (l) => l.fences[0].x !== 400 && l.fences[0].y !== 40,
    "the fence moved",
  );
  const second = geometry(filed.fences[0]);
  for (const label of Object.keys(pages)) {
    assert.deepEqual(
      await seenNotices(pages[label]),
      [],
      `no notice in ${label}`,
    );
    await pages[label].close();
  }

  // Unplugged again: the first arrangement's geometry comes back, with the notice.
  await randr(display, ["--output", "DUMMY1", "--off"]);
  ({ primary } = await windowsOf(host, ONE));
  order.push(primary);
  page = await openDesk(host, primary);
  assert.ok(
    await waitFor(async () => (await seenNotices(page)).includes(RESTORED), {
      tries: 400,
    }),
    JSON.stringify(await seenNotices(page)),
  );
  filed = await layoutWhen(host, (l) => l.setup === ONE, "the first key back");
  assert.deepEqual(geometry(filed.fences[0]), first);
  assert.deepEqual(geometry(filed.setups[TWO].fences.work), second);
  assert.deepEqual(await fenceBox(page, "work"), [first.x, first.y]);
  assert.deepEqual(await seenNotices(page), [RESTORED]);
  await page.close();

  // The three changes of the key, each from that arrangement's primary window.
  // The three changes of the key, each from that arrangement's primary
  // window; the other window of the two never changed it.
  assert.deepEqual(setupChangers(), order);
});

test("a new file in the Desktop folder lands in the fence whose rule takes it, with Undo; older and placed files stay loose", async (t) => {
  const desk = await deskOnXorg(t, {
    files: ["old.png", "notes.txt"],
    settings: { locale: "en", welcomed: true },
    layout: (desktop) => ({
      version: 1,
      hidden: false,
      loose: { [join(desktop, "placed.png")]: { m: 0, x: 600, y: 500 } },
      fences: [
        fence("pics", {
          title: "Pictures",
          rule: { cats: ["images"], pattern: "", catchAll: false },
        }),
      ],
    }),
  });
  if (!desk) return;
  const { host, desktop } = desk;
  const page = await openDesk(host, "desk-0");
  const tile = (name) => page.locator(`[data-path="${join(desktop, name)}"]`);
  await tile("old.png").waitFor();
  // The first listing sorts nothing.
  assert.deepEqual(await fencePaths(page, "pics"), []);

  writeFileSync(join(desktop, "placed.png"), "had a place before it came");
  writeFileSync(join(desktop, "holiday.png"), "new");
  assert.ok(
    await waitFor(async () => (await fencePaths(page, "pics")).length === 1, {
      tries: 400,
    }),
    "the new picture is sorted",
  );
  assert.deepEqual(await fencePaths(page, "pics"), [
    join(desktop, "holiday.png"),
  ]);
  await expectColumn(
    page,
    ["New files sorted by your rules: 1 | Undo"],
    "the notice",
  );
  for (const name of ["old.png", "placed.png", "notes.txt"])
    assert.equal(
      await tile(name).getAttribute("data-container"),
      "loose",
      name,
    );
  await page.screenshot({ path: join(SHOTS, "layouts-rule-sorted.png") });

  await page.locator(".notice .undo").click();
  assert.ok(
    await waitFor(async () => (await fencePaths(page, "pics")).length === 0),
    "Undo takes it out again",
  );
  await tile("holiday.png").waitFor();
  assert.equal(
    await tile("holiday.png").getAttribute("data-container"),
    "loose",
  );
  await layoutWhen(
    host,
    (l) => l.fences[0].items.length === 0,
    "undone in the stored layout",
  );
  await page.close();
});

test("Tidy up my desktop sorts 40 files into category fences, and Ctrl+Z restores the layout exactly", async (t) => {
  const names = [
    ...Array.from({ length: 12 }, (_, i) => `letter ${i + 1}.txt`),
    ...Array.from({ length: 10 }, (_, i) => `photo ${i + 1}.jpg`),
    ...Array.from({ length: 8 }, (_, i) => `song ${i + 1}.mp3`),
    ...Array.from({ length: 5 }, (_, i) => `backup ${i + 1}.zip`),
    ...Array.from({ length: 3 }, (_, i) => `Project ${i + 1}/`),
    "setup.exe",
    "mystery.xyz",
  ];
  assert.equal(names.length, 40);
  const desk = await deskOnXorg(t, {
    files: names,
    settings: { locale: "en", welcomed: true },
    layout: (desktop) => ({
      version: 1,
      hidden: false,
      loose: { [join(desktop, "mystery.xyz")]: { m: 0, x: 1100, y: 800 } },
      fences: [fence("kept", { title: "Kept", x: 12, y: 700, w: 300, h: 200 })],
    }),
  });
  if (!desk) return;
  const { host, desktop } = desk;
  const page = await openDesk(host, "desk-0");
  await page.locator(`[data-path="${join(desktop, "mystery.xyz")}"]`).waitFor();
  const before = await layoutWhen(
    host,
    (l) => l.setup === ONE,
    "the layout as it starts",
  );

  await page.mouse.click(900, 300, { button: "right" });
  await page.getByRole("menuitem", { name: "Tidy up my desktop" }).click();
  await expectColumn(
    page,
    ["Your desktop is sorted into 6 fences. Ctrl+Z undoes. | Undo"],
    "the notice",
  );
  const sorted = await layoutWhen(
    host,
    (l) => l.fences.length === 7,
    "the new fences stored",
  );
  const made = sorted.fences.slice(1);
  assert.deepEqual(
    made.map((f) => f.title),
    ["Folders", "Documents", "Images", "Audio & video", "Archives", "Other"],
  );
  const inFence = (f) => f.items.map((p) => p.slice(desktop.length + 1)).sort();
  const named = (pattern) =>
    names
      .filter((n) => pattern.test(n))
      .map((n) => n.replace(/\/$/, ""))
      .sort();
  assert.deepEqual(made.map(inFence), [
    named(/\/$/),
    named(/\.txt$/),
    named(/\.jpg$/),
    named(/\.mp3$/),
    named(/\.zip$/),
    ["mystery.xyz", "setup.exe"],
  ]);
  assert.deepEqual(
    sorted.loose,
    {},
    "what the fences hold leaves the loose places",
  );
  // No fence covers another, the kept one, or the Trash's cell at (12, 12).
  const rects = [
    ...sorted.fences.map((f) => [f.x, f.y, f.w, f.h]),
    [12, 12, 88, 92],
  ];
  for (let i = 0; i < rects.length; i++)
    for (let j = i + 1; j < rects.length; j++) {
      const [a, b] = [rects[i], rects[j]];
      const apart =
        a[0] + a[2] <= b[0] ||
        b[0] + b[2] <= a[0] ||
        a[1] + a[3] <= b[1] ||
        b[1] + b[3] <= a[1];
      assert.ok(apart, `${JSON.stringify(a)} and ${JSON.stringify(b)} overlap`);
    }
  assert.equal(await page.locator("[data-fence]").count(), 7);
  await page.screenshot({ path: join(SHOTS, "layouts-tidied.png") });

  await page.keyboard.press("Control+z");
  const undone = await layoutWhen(host, (l) => l.fences.length === 1, "undone");
  assert.deepEqual(undone, before);
  assert.ok(
    await waitFor(
      async () => (await page.locator("[data-fence]").count()) === 1,
    ),
  );
  await page.close();
});

test("the welcome card greets a first run, and not after I'll set it up myself", async (t) => {
  const desk = await deskOnXorg(t, { files: ["a.txt", "b.png"] });
  if (!desk) return;
  const { host, desktop } = desk;
  let page = await openDesk(host, "desk-0");
  const card = page.getByRole("dialog", { name: "Welcome to Corvastel" });
  await card.waitFor();
  // Past its rise into place.
  await page.waitForFunction(() =>
    document
      .querySelector(".welcome")
      .getAnimations()
      .every((a) => a.playState === "finished"),
  );
  const look = await card.evaluate((el) => {
    const s = getComputedStyle(el);
    const r = el.getBoundingClientRect();
    return {
      right: innerWidth - r.right,
      bottom: innerHeight - r.bottom,
      width: r.width,
      radius: s.borderRadius,
      z: s.zIndex,
    };
  });
  assert.deepEqual(look, {
    right: 32,
    bottom: 32,
    width: 380,
    radius: "16px",
    z: "800",
  });
  await page.screenshot({ path: join(SHOTS, "welcome-chromium.png") });

  await card.getByRole("button", { name: "I'll set it up myself" }).click();
  await card.waitFor({ state: "detached" });
  assert.ok(
    await waitFor(
      async () =>
        (await command(host, "doc_get", { name: "settings" })).value
          ?.welcomed === true,
    ),
    "welcomed stored",
  );
  assert.deepEqual((await storedLayout(host)).fences, [], "nothing was sorted");
  await page.close();

  page = await openDesk(host, "desk-0");
  await page.locator(`[data-path="${join(desktop, "a.txt")}"]`).waitFor();
  await page.locator(`[data-path="${BIN}"]`).waitFor();
  assert.equal(await page.getByRole("dialog").count(), 0);
  await page.close();
});

test(
  "the update notice: found 90 s after start, first in the column; Later hides it until the next daily check; Update installs and restarts",
  { timeout: 300000 },
  async (t) => {
    const server = await startUpdateServer();
    const dir = mkdtempSync(join(tmpdir(), "corvastel-update-notice-"));
    t.after(async () => {
      await server.close();
      rmSync(dir, { recursive: true, force: true });
    });
    const key = makeKey(dir, "maker");
    const next = readFileSync(NEXT_EXE);
    Object.assign(server.state, {
      manifest: manifest("0.2.0", server.packageUrl, sign(dir, key, NEXT_EXE)),
      package: next,
      packageMode: "whole",
    });
    const copy = installedCopy(dir, server, key, next.length + 4096);
    const desk = await deskOnXorg(t, {
      files: ["a.txt"],
      settings: { locale: "en", welcomed: true, autoUpdate: true },
      host: { exe: copy.exe, env: copy.env },
    });
    if (!desk) return;
    const { host, desktop } = desk;
    // The page's clock stands still from before it starts, so its 90 s and
    // its day are counted exactly from the moment it was mounted.
    const start = new Date("2026-12-17T08:00:00Z").getTime();
    const page = await openDesk(host, "desk-0", async (page) => {
      await page.clock.install({ time: start });
      await page.clock.pauseAt(start + 1000);
    });
    await page.locator(`[data-path="${join(desktop, "a.txt")}"]`).waitFor();
    await page.clock.fastForward(89_000);
    // A step's notice shown before the offer stands below it.
    await page.mouse.click(900, 300, { button: "right" });
    await page.getByRole("menuitem", { name: "Tidy up my desktop" }).click();
    const tidied =
      "Your desktop is sorted into 1 fences. Ctrl+Z undoes. | Undo";
    await expectColumn(page, [tidied], "before the check");
    assert.equal(server.state.asked, 0, "no check before 90 s");
    await page.clock.fastForward(1_000);
    const offer = "Corvastel 0.2.0 is available. | Update | Later";
    await expectColumn(page, [offer, tidied], "the offer");
    assert.equal(server.state.asked, 1);
    // Its buttons in the accent colour, as the Undo button below.
    const colours = await page
      .locator(".notice button")
      .evaluateAll((all) => all.map((b) => getComputedStyle(b).color));
    assert.equal(colours.length, 3);
    assert.equal(new Set(colours).size, 1, JSON.stringify(colours));
    await page.screenshot({ path: join(SHOTS, "update-notice-chromium.png") });
    // No time limit, unlike the notice below it.
    await page.clock.fastForward(60_000);
    await expectColumn(page, [offer], "a minute later");

    await page.getByRole("button", { name: "Later" }).click();
    await expectColumn(page, [], "after Later");
    await page.clock.fastForward(86_400_000);
    await expectColumn(page, [offer], "the next day");
    assert.equal(server.state.asked, 2);

    // The download and the restart take their own time.
    await page.clock.resume();
    const before = host.bridge.token;
    await page.getByRole("button", { name: "Update" }).click();
    let bridge;
    assert.ok(
      await waitFor(
        () => {
          try {
            bridge = JSON.parse(readFileSync(host.bridgeFile, "utf8"));
            return bridge.pid === host.child.pid && bridge.token !== before;
          } catch {
            return false;
          }
        },
        { tries: 1200 },
      ),
      "the program restarted",
    );
    assert.deepEqual(await operation({ bridge }, "app", "version"), {
      status: 200,
      value: "0.2.0",
    });
    const progress = (await seenNotices(page))
      .map((text) => /^Downloading the update… (\d+)%$/.exec(text)?.[1])
      .filter((p) => p !== undefined)
      .map(Number);
    assert.ok(progress.length > 0, JSON.stringify(await seenNotices(page)));
    assert.deepEqual(
      progress,
      [...progress].sort((a, b) => a - b),
    );
    await page.close().catch(() => {});
  },
);

test("the welcome card and the update notice stand alike in WebKitGTK and Chromium", async () => {
  const pages = await startPageServer();
  const webkit = await startWebKit();
  try {
    const url = `${pages.origin}/src/desk/testing/harness.html`;
    // Drawn, and past their rise into place.
    const settled = () =>
      document.querySelector(".update-notice") !== null &&
      document.getAnimations().every((a) => a.playState === "finished");
    const places = () => {
      const box = (selector) => {
        const r = document.querySelector(selector).getBoundingClientRect();
        return {
          left: r.left,
          right: innerWidth - r.right,
          top: r.top,
          bottom: innerHeight - r.bottom,
          width: r.width,
        };
      };
      return {
        card: box(".welcome"),
        buttons: box(".welcome .buttons"),
        offer: box(".update-notice"),
        step: box(".notice:not(.update-notice)"),
        offerButtons: [
          ...document.querySelectorAll(".update-notice button"),
        ].map((b) => [b.textContent.trim(), getComputedStyle(b).color]),
      };
    };
    const wk = webkit.browser;
    await wk.goto(url);
    assert.ok(await wk.waitFor(settled), "WebKitGTK draws the test page");
    const size = await wk.evaluate(() => [innerWidth, innerHeight]);
    const page = await browser.newPage({
      viewport: { width: size[0], height: size[1] },
    });
    await page.goto(url);
    await page.waitForFunction(settled);

    const accent = "rgb(51, 102, 204)";
    for (const [engine, seen] of [
      ["WebKitGTK", await wk.evaluate(places)],
      ["Chromium", await page.evaluate(places)],
    ]) {
      const { card, buttons, offer, step, offerButtons } = seen;
      assert.deepEqual(
        [card.right, card.bottom, card.width],
        [32, 32, 380],
        engine,
      );
      assert.equal(
        buttons.right,
        32 + 22 + 1,
        `${engine}: buttons right-aligned in the padding`,
      );
      assert.ok(
        offer.bottom > step.bottom,
        `${engine}: the offer stands above the step's notice`,
      );
      assert.ok(
        Math.abs(offer.left + offer.width / 2 - size[0] / 2) <= 1,
        `${engine}: centred`,
      );
      assert.deepEqual(offerButtons, [
        ["Update", accent],
        ["Later", accent],
      ]);
    }

    await engineShots(wk, page, SHOTS, "layouts-notices");
    await page.close();
  } finally {
    await webkit.stop();
    await pages.close();
  }
});
