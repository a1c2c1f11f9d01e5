// A prepared desktop for the desk page's end-to-end tests: a private home
// whose user-dirs file names a Desktop folder with a few files, and the
// layout and settings documents written the way a page writes them.
import { mkdirSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { command } from "./http.mjs";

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
