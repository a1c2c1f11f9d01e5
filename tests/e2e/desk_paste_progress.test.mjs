// A long paste with the real host and real files, in Chromium and in
// WebKitGTK: another X client puts hundreds of big files on the clipboard as
// a copy, Ctrl+V pastes them onto the desk in batches, the count shows after
// a second, and Cancel stops the paste. What the page reports pasted is what
// lies on the Desktop, whole, in the clipboard's order; nothing half-copied
// is left; Undo takes back exactly those copies; the sources stay.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  closeSync,
  ftruncateSync,
  mkdirSync,
  openSync,
  readdirSync,
  statSync,
} from "node:fs";
import { join } from "node:path";
import { ROOT, startHost, removeHome, waitFor } from "./support/host.mjs";
import { startDisplay } from "./support/display.mjs";
import { launchChromium, openPage } from "./support/browser.mjs";
import { prepareHome, writeDoc } from "./support/desk.mjs";
import { KEY, pageUrl, startWebKit } from "./support/webkit.mjs";
import { offerFiles } from "./support/clipboard.mjs";

const SHOTS = join(ROOT, "out", "screenshots");
// Files that are all hole: making them writes nothing, but each copy writes
// its whole size, so the paste lasts seconds however quick the disk.
const FILES = 2000;
const SIZE = 4 << 20;
const names = Array.from(
  { length: FILES },
  (_, i) => `big-${String(i).padStart(4, "0")}.bin`,
);

/** The page's notices, each its text with its button's. */
function noticeTexts() {
  return [...document.querySelectorAll(".notice")].map((n) =>
    n.textContent.trim(),
  );
}

// Each engine: Ctrl+V, the progress notice's text once shown, a click on its
// Cancel button, and the notices shown.
const engines = {
  async chromium(t, host) {
    const browser = await launchChromium();
    t.after(() => browser.close());
    const page = await openPage(browser, host, "/desk", "desk-0");
    await page.setViewportSize({ width: 1280, height: 720 });
    await page.locator("main.desk").waitFor();
    return {
      paste: async () => {
        await page.mouse.click(640, 650);
        await page.keyboard.press("Control+v");
      },
      progress: async () => {
        await page.locator("[data-progress]").waitFor({ timeout: 60_000 });
        return page.locator("[data-progress] .text").textContent();
      },
      shot: (path) => page.screenshot({ path }),
      cancel: () => page.locator("[data-progress] button").click(),
      notices: () => page.evaluate(noticeTexts),
      undo: () => page.keyboard.press("Control+z"),
    };
  },
  async webkit(t, host, display) {
    const webkit = await startWebKit({ display, width: 1280, height: 720 });
    t.after(() => webkit.stop());
    const b = webkit.browser;
    await b.goto(pageUrl(host, "/desk", "desk-0"));
    assert.ok(
      await b.waitFor(() => document.querySelector("main.desk") !== null),
    );
    return {
      paste: async () => {
        await b.click({ x: 640, y: 650 });
        await b.press(KEY.control, "v");
      },
      progress: async () => {
        const shown = () => document.querySelector("[data-progress] .text");
        assert.ok(await b.waitFor(shown, [], { tries: 1200 }), "no progress");
        return b.evaluate(
          () => document.querySelector("[data-progress] .text").textContent,
        );
      },
      shot: (path) => b.screenshot(path),
      cancel: () =>
        b.evaluate(() =>
          document.querySelector("[data-progress] button").click(),
        ),
      notices: () => b.evaluate(noticeTexts),
      undo: () => b.press(KEY.control, "z"),
    };
  },
};

for (const [engine, open] of Object.entries(engines)) {
  test(
    `a long paste shows its count, Cancel stops it, and the files on disk are those reported (${engine})`,
    { timeout: 300_000 },
    async (t) => {
      mkdirSync(SHOTS, { recursive: true });
      const { home, desktop, env } = prepareHome([]);
      const outside = join(home, "Outside");
      mkdirSync(outside);
      for (const name of names) {
        const fd = openSync(join(outside, name), "w");
        ftruncateSync(fd, SIZE);
        closeSync(fd);
      }
      const screen = await startDisplay({ windowManager: true });
      const host = await startHost({
        home,
        env: { ...env, DISPLAY: screen.display },
      });
      t.after(async () => {
        await host.stop();
        await screen.stop();
        removeHome(home);
      });
      await writeDoc(host, "settings", { locale: "en", welcomed: true });
      await writeDoc(host, "layout", {
        version: 1,
        fences: [],
        loose: {},
        hidden: false,
      });
      const owner = offerFiles(
        screen.display,
        names.map((n) => join(outside, n)),
      );
      t.after(() => owner.kill());
      const ui = await open(t, host, screen.display);

      await ui.paste();
      const text = await ui.progress();
      assert.match(text, new RegExp(`^Pasting \\d+ of ${FILES} items…$`));
      // Once the notice has risen into place.
      await new Promise((resolve) => setTimeout(resolve, 300));
      await ui.shot(join(SHOTS, `paste-progress-${engine}.png`));
      await ui.cancel();
      let said = [];
      assert.ok(
        await waitFor(
          async () =>
            (said = await ui.notices()).some((n) =>
              / items pastedUndo$/.test(n),
            ),
          { tries: 1200 },
        ),
        `no outcome: ${JSON.stringify(said)}`,
      );
      const reported = Number(
        said.find((n) => / items pastedUndo$/.test(n)).match(/^\d+/)[0],
      );
      assert.ok(reported > 0 && reported < FILES, `${reported} pasted`);
      // What the page reported, no more: whole copies, in the clipboard's
      // order, and no part of another copy.
      assert.deepEqual(readdirSync(desktop).sort(), names.slice(0, reported));
      for (const name of names.slice(0, reported))
        assert.equal(statSync(join(desktop, name)).size, SIZE, name);
      assert.deepEqual(readdirSync(outside).sort(), names);

      await ui.undo();
      assert.ok(
        await waitFor(() => readdirSync(desktop).length === 0, {
          tries: 1200,
        }),
        "the copies are taken back",
      );
      assert.deepEqual(readdirSync(outside).sort(), names);
    },
  );
}
