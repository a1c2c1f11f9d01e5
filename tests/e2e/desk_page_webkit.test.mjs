// The desk page in WebKitGTK, the engine users run, beside Chromium: the
// same tiles and fences in the same places, a fence dragged by its header,
// and a screenshot from each engine side by side.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { ROOT, startHost, waitFor } from "./support/host.mjs";
import { launchChromium, openPage } from "./support/browser.mjs";
import { command } from "./support/http.mjs";
import { fence, prepareHome, WALLPAPER, writeDoc } from "./support/desk.mjs";
import { engineShots, pageUrl, startWebKit } from "./support/webkit.mjs";

const SHOTS = join(ROOT, "out", "screenshots");

// What the page draws: every tile and fence with its place and size.
function drawn() {
  const box = (el) => {
    const r = el.getBoundingClientRect();
    return [
      Math.round(r.x),
      Math.round(r.y),
      Math.round(r.width),
      Math.round(r.height),
    ];
  };
  return {
    tiles: [...document.querySelectorAll("[data-path]")]
      .map((el) => [
        el.getAttribute("data-container"),
        el.getAttribute("data-path"),
        ...box(el),
      ])
      .sort((a, b) => String(a).localeCompare(String(b))),
    fences: [...document.querySelectorAll("[data-fence]")].map((el) => [
      el.getAttribute("data-fence"),
      ...box(el),
    ]),
  };
}

// In one order whatever order the engine lists the elements in.
function sorted({ tiles, fences }) {
  const byText = (a, b) =>
    String(a) < String(b) ? -1 : String(a) > String(b) ? 1 : 0;
  return { tiles: [...tiles].sort(byText), fences: [...fences].sort(byText) };
}

function ready() {
  return (
    document.querySelectorAll('[data-fence="proj"] [data-path]').length === 2
  );
}

let prepared;
let host;
let chromium;
before(async () => {
  mkdirSync(SHOTS, { recursive: true });
  prepared = prepareHome([
    "Report.pdf",
    "budget.xlsx",
    "notes.txt",
    "Clients/",
  ]);
  const portalDir = join(prepared.home, "Projects");
  mkdirSync(join(portalDir, "website"), { recursive: true });
  mkdirSync(join(portalDir, "drafts"), { recursive: true });
  host = await startHost({ home: prepared.home, env: prepared.env });
  const d = (name) => join(prepared.desktop, name);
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
        items: [d("Report.pdf"), d("budget.xlsx")],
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
    ],
  });
  chromium = await launchChromium();
});
after(async () => {
  await chromium?.close();
  await host?.stop();
  if (prepared) rmSync(prepared.home, { recursive: true, force: true });
});

test("WebKitGTK draws the tiles and fences as Chromium does, and a fence drag moves the fence", async () => {
  const webkit = await startWebKit();
  try {
    const wk = webkit.browser;
    await wk.goto(pageUrl(host, "/desk", "desk-0"));
    assert.ok(await wk.waitFor(ready), "WebKitGTK draws the desk");
    const size = await wk.evaluate(() => [innerWidth, innerHeight]);

    const page = await openPage(chromium, host, "/desk", "desk-0");
    await page.setViewportSize({ width: size[0], height: size[1] });
    await page.waitForFunction(ready);
    const inWebKit = sorted(await wk.evaluate(drawn));
    assert.equal(inWebKit.tiles.length, 7, JSON.stringify(inWebKit));
    assert.deepEqual(inWebKit, sorted(await page.evaluate(drawn)));

    // Screenshots from both engines, side by side.
    await wk.evaluate((css) => {
      const style = document.createElement("style");
      style.textContent = css;
      document.head.append(style);
    }, WALLPAPER);
    await page.addStyleTag({ content: WALLPAPER });
    await engineShots(wk, page, SHOTS, "desk");
    await page.close();

    // The work fence's header, dragged 120 px right and 200 px down.
    await wk.drag({ x: 300, y: 57 }, { x: 420, y: 257 });
    let stored;
    assert.ok(
      await waitFor(async () => {
        const { value } = await command(host, "doc_get", { name: "layout" });
        stored = value.fences.find((f) => f.id === "work");
        return stored.x !== 240;
      }),
      "the layout stores the moved fence",
    );
    assert.deepEqual([stored.x, stored.y], [360, 240]);
    const shown = await wk.evaluate(() => {
      const el = document.querySelector('[data-fence="work"]');
      return [el.offsetLeft, el.offsetTop];
    });
    assert.deepEqual(shown, [360, 240]);
  } finally {
    await webkit.stop();
  }
});
