// The desk's menus, palette, prompt and rename box in WebKitGTK, the engine
// users run, in both themes: opened with the engine's own pointer and keys,
// kept inside the window, drawn with their glass, and photographed.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { ROOT, startHost } from "./support/host.mjs";
import {
  BIN,
  fence,
  prepareHome,
  WALLPAPER,
  writeDoc,
} from "./support/desk.mjs";
import { KEY, pageUrl, startWebKit } from "./support/webkit.mjs";

const SHOTS = join(ROOT, "out", "screenshots");

let prepared;
let host;
let webkit;
before(async () => {
  mkdirSync(SHOTS, { recursive: true });
  prepared = prepareHome(["Report.pdf", "notes.txt", "receipt-march.txt"]);
  host = await startHost({ home: prepared.home, env: prepared.env });
  await writeDoc(host, "settings", { locale: "en", welcomed: true });
  await writeDoc(host, "layout", {
    version: 1,
    hidden: false,
    loose: {},
    fences: [
      fence("work", {
        title: "Work",
        x: 640,
        y: 60,
        hue: 210,
        items: [join(prepared.desktop, "Report.pdf")],
        rule: { cats: ["documents"], pattern: "", catchAll: false },
      }),
    ],
  });
  webkit = await startWebKit();
});
after(async () => {
  await webkit?.stop();
  await host?.stop();
  if (prepared) rmSync(prepared.home, { recursive: true, force: true });
});

/** Opens the desk page afresh, with the settings as they are stored now. */
async function openDeskPage(wk) {
  await wk.goto(pageUrl(host, "/desk", "desk-0"));
  assert.ok(
    await wk.waitFor(
      (bin) => !!document.querySelector(`[data-path="${bin}"]`),
      [BIN],
    ),
    "WebKitGTK draws the desk",
  );
  await wk.evaluate((css) => {
    const style = document.createElement("style");
    style.textContent = css;
    document.head.append(style);
  }, WALLPAPER);
}

// In the page: the open menus' rectangles, outermost first.
function menuBoxes() {
  return [...document.querySelectorAll('[role="menu"]')].map((el) => {
    const r = el.getBoundingClientRect();
    return [r.left, r.top, r.right, r.bottom];
  });
}

// In the page: the centre of the first element matching the selector whose
// text contains `text`.
function centreOf(selector, text) {
  const el = [...document.querySelectorAll(selector)].find((e) =>
    e.textContent.includes(text),
  );
  if (!el) return null;
  const r = el.getBoundingClientRect();
  return {
    x: Math.round(r.x + r.width / 2),
    y: Math.round(r.y + r.height / 2),
  };
}

// In the page: every animation has run to its end.
function settled() {
  return Promise.all(document.getAnimations().map((a) => a.finished)).then(
    () => true,
  );
}

async function clickOn(wk, selector, text) {
  const at = await wk.evaluate(centreOf, selector, text);
  assert.ok(at, `${selector} "${text}" is drawn`);
  await wk.click(at);
}

async function shot(wk, name) {
  await wk.evaluate(settled);
  await wk.screenshot(join(SHOTS, `${name}.png`));
}

/** Asserts that the menus shown number `count` and lie 4 px inside the window. */
async function menusInside(wk, count) {
  assert.ok(
    await wk.waitFor(
      (n) => document.querySelectorAll('[role="menu"]').length === n,
      [count],
    ),
    `${count} menus open`,
  );
  const [w, h] = await wk.evaluate(() => [innerWidth, innerHeight]);
  for (const [left, top, right, bottom] of await wk.evaluate(menuBoxes)) {
    assert.ok(
      left >= 4 && top >= 4 && right <= w - 4 && bottom <= h - 4,
      JSON.stringify({ left, top, right, bottom, w, h }),
    );
  }
}

for (const theme of ["dark", "light"]) {
  test(`the menus, palette, prompt and rename box in the ${theme} theme`, async () => {
    const wk = webkit.browser;
    await writeDoc(host, "settings", { locale: "en", welcomed: true, theme });
    await openDeskPage(wk);
    assert.ok(
      await wk.waitFor(
        (light) =>
          document.querySelector("main.desk").classList.contains("light") ===
          light,
        [theme === "light"],
      ),
    );

    // The desktop menu with its games submenu, the pointer on "Add game".
    // A right click made in the page: the engine's automation loses the
    // release of a secondary button, after which it would send no presses.
    await wk.evaluate(() =>
      document.querySelector("main.desk").dispatchEvent(
        new MouseEvent("contextmenu", {
          bubbles: true,
          cancelable: true,
          button: 2,
          clientX: 380,
          clientY: 420,
        }),
      ),
    );
    await menusInside(wk, 1);
    // The glass of the menu is drawn by this engine too.
    const look = await wk.evaluate(() => {
      const style = getComputedStyle(document.querySelector('[role="menu"]'));
      return [
        style.borderRadius,
        style.webkitBackdropFilter ?? style.backdropFilter,
      ];
    });
    assert.deepEqual(look, ["10px", "blur(24px)"]);
    // Rows of one line stand evenly, whatever font draws their icon.
    const heights = await wk.evaluate(() =>
      [...document.querySelectorAll('[role="menuitem"]')]
        .filter((item) => !item.querySelector(".hint"))
        .map((item) => Math.round(item.getBoundingClientRect().height)),
    );
    assert.equal(new Set(heights).size, 1, `row heights ${heights}`);
    const game = await wk.evaluate(centreOf, '[role="menuitem"]', "Add game");
    await wk.move(game);
    await menusInside(wk, 2);
    await shot(wk, `menus-desk-${theme}-webkit`);
    await wk.press(KEY.escape);
    await menusInside(wk, 0);

    // The fence menu from its "⋯" button, with its colour row.
    await clickOn(wk, '[data-fence="work"] .btn', "⋯");
    await menusInside(wk, 1);
    assert.equal(
      await wk.evaluate(() => document.querySelectorAll(".swatch").length),
      11,
    );
    await wk.move(
      await wk.evaluate(centreOf, '[role="menuitem"]', "Rule for new files"),
    );
    await menusInside(wk, 2);
    await shot(wk, `menus-fence-${theme}-webkit`);

    // The rule's name pattern opens the prompt.
    await clickOn(wk, '[role="menuitem"]', "Name pattern");
    assert.ok(
      await wk.waitFor(
        () =>
          document.activeElement?.closest(
            '[role="dialog"][aria-label="Name pattern…"]',
          ) != null,
      ),
      "the prompt opens with its input focused",
    );
    await wk.type("receipt*");
    await shot(wk, `prompt-${theme}-webkit`);
    await clickOn(wk, '[role="dialog"] button', "Cancel");

    // The palette with results.
    await wk.press(KEY.control, " ");
    assert.ok(
      await wk.waitFor(() => {
        // The field lives in the palette's own frame.
        const frame = document.activeElement;
        return (
          frame?.matches(".palette .field") &&
          frame.contentDocument.activeElement?.placeholder ===
            "Search files and apps"
        );
      }),
      "Ctrl+Space opens the palette with its input focused",
    );
    await wk.type("re");
    assert.ok(
      await wk.waitFor(
        () => document.querySelectorAll(".palette .row").length >= 2,
      ),
    );
    // Its width is the whole box's, border included.
    const [width, wanted] = await wk.evaluate(() => [
      document.querySelector(".palette").getBoundingClientRect().width,
      Math.min(620, innerWidth * 0.9),
    ]);
    assert.equal(width, wanted, "the palette is min(620 px, 90 %) wide");
    await shot(wk, `palette-${theme}-webkit`);
    await wk.press(KEY.escape);
    assert.ok(await wk.waitFor(() => !document.querySelector(".palette")));

    // The rename box of a selected tile, after F2.
    await clickOn(wk, "[data-path]", "notes");
    await wk.press(KEY.f2);
    assert.ok(
      await wk.waitFor(() => document.activeElement?.tagName === "TEXTAREA"),
    );
    await shot(wk, `rename-${theme}-webkit`);
    await wk.press(KEY.escape);
    assert.ok(await wk.waitFor(() => !document.querySelector("textarea")));
  });
}
