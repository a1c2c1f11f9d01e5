// A prepared desktop for the desk page's end-to-end tests: a private home
// whose user-dirs file names a Desktop folder with a few files, and the
// layout and settings documents written the way a page writes them.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchChromium, openPage } from "./browser.mjs";
import { startDisplay } from "./display.mjs";
import { removeHome, startHost, waitFor } from "./host.mjs";
import { command } from "./http.mjs";
import { pageUrl, startWebKit } from "./webkit.mjs";

/** The path the page gives the Trash. */
export const BIN = "::{645FF040-5081-101B-9EC6-08002B30309D}";

/**
 * Makes a home with a Desktop folder holding `files` (names; a trailing "/"
 * makes a folder) and returns the paths and the host environment for it.
 */
export function prepareHome(files) {
  const home = mkdtempSync(join(tmpdir(), "corvastel-e2e-desk-"));
  const desktop = join(home, "Desktop");
  const config = join(home, "config");
  mkdirSync(desktop, { recursive: true });
  mkdirSync(config, { recursive: true });
  for (const name of files) {
    if (name.endsWith("/")) mkdirSync(join(desktop, name), { recursive: true });
    else writeFileSync(join(desktop, name), name);
  }
  writeFileSync(
    join(config, "user-dirs.dirs"),
    `XDG_DESKTOP_DIR="${desktop}"\n`,
  );
  return { home, desktop, config, env: { LANG: "C", XDG_CONFIG_HOME: config } };
}

/** A fence record with the defaults a new fence gets. */
export function fence(id, fields = {}) {
  return {
    id,
    kind: "group",
    title: id,
    monitor: 0,
    x: 400,
    y: 40,
    w: 360,
    h: 240,
    rolled: false,
    hue: -1,
    iconSize: "auto",
    sort: "manual",
    items: [],
    ...fields,
  };
}

/** A portal fence on `dir` at the right of the window. */
export const portal = (id, dir, fields = {}) =>
  fence(id, {
    kind: "portal",
    x: 700,
    y: 60,
    w: 400,
    h: 260,
    sort: "name",
    portal: { root: dir, sub: dir },
    ...fields,
  });

/** Writes a whole document as the window `label` would. */
export async function writeDoc(host, name, value, label = "desk-0") {
  const { status, value: answer } = await command(
    host,
    "doc_set",
    { name, value, broadcast: true },
    { label },
  );
  if (status !== 200)
    throw new Error(`doc_set ${name}: ${JSON.stringify(answer)}`);
}

/** The loose tiles drawn by a page: path and the corner of their wrapper. */
export function looseTiles(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('[data-container="loose"]')].map((tile) => ({
      path: tile.getAttribute("data-path"),
      drop: tile.getAttribute("data-drop"),
      x: tile.parentElement.offsetLeft,
      y: tile.parentElement.offsetTop,
    })),
  );
}

/** The paths a fence shows, in order. */
export function fencePaths(page, id) {
  return page.evaluate(
    (id) =>
      [...document.querySelectorAll(`[data-fence="${id}"] [data-path]`)].map(
        (tile) => tile.getAttribute("data-path"),
      ),
    id,
  );
}

/** A wallpaper behind the transparent page, so screenshots show what a user sees. */
export const WALLPAPER =
  "html{background:linear-gradient(135deg,#1d3b5c 0%,#3a6b7e 45%,#c98b5b 100%) !important}";

/**
 * Makes the page note each host command once its answer has arrived, in
 * window.__answered (commands travel over fetch in the end-to-end build).
 */
export async function noteAnswers(page) {
  await page.addInitScript(() => {
    window.__answered = [];
    const fetch = window.fetch.bind(window);
    window.fetch = async (input, init) => {
      const response = await fetch(input, init);
      const url = String(input instanceof Request ? input.url : input);
      const at = url.indexOf("/ipc/");
      if (at >= 0) window.__answered.push(url.slice(at + 5));
      return response;
    };
  });
}

/**
 * A display with a window manager, a host in a private home whose Desktop
 * holds `files` (a trailing "/" makes a folder), the layout given, and the
 * desk page of its window opened in Chromium at the window's size.
 * `prepare` (home) runs before the host starts; `settings` is merged into
 * the settings document.
 */
export async function openDesk(
  t,
  { files = [], fences = () => [], prepare = () => {}, settings = {} } = {},
) {
  const { home, desktop, env } = prepareHome(files);
  prepare(home);
  const screen = await startDisplay({ windowManager: true });
  const host = await startHost({
    home,
    env: { ...env, DISPLAY: screen.display },
  });
  const browser = await launchChromium();
  t.after(async () => {
    await browser.close();
    await host.stop();
    await screen.stop();
    removeHome(home);
  });
  // The first-run welcome card would cover tiles near the bottom-right corner.
  await writeDoc(host, "settings", {
    locale: "en",
    welcomed: true,
    ...settings,
  });
  await writeDoc(host, "layout", {
    version: 1,
    fences: fences(home),
    loose: {},
    hidden: false,
  });
  const { value: info } = await command(host, "desk_info", {});
  const page = await openPage(browser, host, "/desk", "desk-0");
  await page.setViewportSize({ width: info.width, height: info.height });
  await page.addStyleTag({ content: WALLPAPER });
  await page.locator(`[data-path="${BIN}"]`).waitFor();
  return {
    home,
    desktop,
    screen,
    host,
    page,
    trash: join(home, "data", "Trash"),
  };
}

/** The tile of a path in a page. */
export const tile = (page, path) => page.locator(`[data-path="${path}"]`);

/** The notices a page shows, each its text with its button's. */
export const noticeTexts = (page) =>
  page
    .locator(".notice")
    .evaluateAll((all) => all.map((n) => n.textContent.trim()));

/** Waits until the notices shown are exactly these (texts with their buttons). */
export async function expectNotices(page, texts) {
  const same = async () =>
    JSON.stringify(await noticeTexts(page)) === JSON.stringify(texts);
  if (!(await waitFor(same))) assert.deepEqual(await noticeTexts(page), texts);
}

/**
 * The desk page of a host with the desktop `files` and the layout's
 * `fences` (home) in WebKitGTK, over WebDriver. `prepare` (home) runs
 * before the host starts; its answer is given back as `prepared`. Resolves
 * { wk (the session's browser), host, home, desktop, prepared } once the
 * page is opened; the test waits for what it needs drawn.
 */
export async function openWebKitDesk(
  t,
  { files = [], fences = () => [], prepare = () => {} } = {},
) {
  const { home, desktop, env } = prepareHome(files);
  const prepared = prepare(home);
  const host = await startHost({ home, env });
  const webkit = await startWebKit();
  t.after(async () => {
    await webkit.stop();
    await host.stop();
    removeHome(home);
  });
  await writeDoc(host, "settings", { locale: "en", welcomed: true });
  await writeDoc(host, "layout", {
    version: 1,
    hidden: false,
    loose: {},
    fences: fences(home),
  });
  const wk = webkit.browser;
  await wk.goto(pageUrl(host, "/desk", "desk-0"));
  return { wk, host, home, desktop, prepared };
}
