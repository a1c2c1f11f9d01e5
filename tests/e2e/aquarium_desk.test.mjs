// The aquarium in a widget fence of the real desk page: it appears, a feed
// changes its "game-" document, a restart of the product brings the tank back,
// and the enlarged view opens and closes.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startHost, waitFor } from "./support/host.mjs";
import { pixel } from "./support/png.mjs";
import { KEY, pageUrl, startWebKit } from "./support/webkit.mjs";
import { startProbe } from "./support/probe.mjs";
import { launchChromium, openPage } from "./support/browser.mjs";
import { APP_ID } from "./support/store.mjs";

const FENCE = "aq1";
const SHOTS = process.env.AQUARIUM_SHOTS;
const CREATED = Date.now() - 3_600_000;

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

function seed(home, change = {}) {
  const dir = join(home, "config", APP_ID);
  mkdirSync(dir, { recursive: true });
  const fence = {
    id: FENCE,
    kind: "widget",
    widget: "aquarium",
    title: "Akvarium",
    monitor: 0,
    x: 80,
    y: 80,
    w: 420,
    h: 280,
    rolled: false,
    hue: 200,
    iconSize: "auto",
    sort: "manual",
    items: [],
  };
  writeFileSync(
    join(dir, "layout.json"),
    JSON.stringify({ version: 1, fences: [fence], loose: {}, hidden: false }),
  );
  const fish = [1, 2, 3].map((id) => ({
    id,
    species: "knubbis",
    x: 150 + 100 * id,
    y: 150,
    hunger: 0.5,
    mood: 0.8,
  }));
  const game = {
    version: 1,
    lastSeen: Date.now(),
    created: CREATED,
    pearls: 12,
    fish,
    ...change,
  };
  writeFileSync(join(dir, `game-${FENCE}.json`), JSON.stringify(game));
  return join(dir, `game-${FENCE}.json`);
}

const readGame = (file) => {
  try {
    return JSON.parse(readFileSync(file, "utf8"));
  } catch {
    return null;
  }
};

async function openDesk(host) {
  const page = await openPage(browser, host, "/desk", "desk-0");
  await page.setViewportSize({ width: 1280, height: 800 });
  return page;
}

test(
  "the aquarium lives in a widget fence, saves, survives a restart and enlarges",
  { timeout: 300_000 },
  async () => {
    const home = mkdtempSync(join(tmpdir(), "corvastel-aquarium-"));
    const file = seed(home);
    try {
      let host = await startHost({ home, env: { LANG: "C" } });
      let page = await openDesk(host);
      const fence = page.getByRole("group", { name: "Akvarium" });
      const scene = fence.locator(".aquarium.compact canvas.scene");
      await scene.waitFor({ timeout: 60_000 });
      assert.equal(await fence.locator(".pearl-count").textContent(), "12");
      if (SHOTS)
        await page.screenshot({ path: join(SHOTS, "desk-compact.png") });

      // A click on the water drops food; the hungry fish eat, and the save says so.
      const box = await scene.boundingBox();
      for (const [fx, fy] of [
        [0.3, 0.3],
        [0.5, 0.35],
        [0.7, 0.3],
      ]) {
        await page.mouse.click(box.x + box.width * fx, box.y + box.height * fy);
      }
      assert.ok(
        await waitFor(() => readGame(file)?.fish.some((f) => f.hunger > 0.55), {
          tries: 240,
          delay: 250,
        }),
        "a fed fish is saved fuller",
      );
      const fed = readGame(file);
      assert.equal(fed.created, CREATED);
      assert.equal(fed.version, 1);
      await page.close();
      await host.stop();

      // The product starts again and the tank comes back as it was saved.
      host = await startHost({ home, env: { LANG: "C" } });
      page = await openDesk(host);
      await page
        .locator(".aquarium.compact canvas.scene")
        .waitFor({ timeout: 60_000 });
      assert.ok(
        await waitFor(() => existsSync(file), { tries: 40, delay: 250 }),
      );
      const restored = readGame(file);
      assert.equal(restored.created, CREATED);
      assert.ok(
        restored.fish.some((f) => f.hunger > 0.55),
        "the fuller fish came back",
      );

      // Enlarged in the overlay, with the compact game gone; then back in the fence.
      await page.getByRole("button", { name: "Enlarge aquarium" }).click();
      const overlay = page.getByRole("dialog", { name: "Akvarium" });
      await overlay
        .locator(".aquarium.expanded canvas.scene")
        .waitFor({ timeout: 60_000 });
      assert.equal(await page.locator(".aquarium.compact").count(), 0);
      await overlay.getByRole("tab", { name: "Fish" }).click();
      assert.equal(
        await overlay.locator("[data-fish]").count(),
        restored.fish.length,
      );
      if (SHOTS)
        await page.screenshot({ path: join(SHOTS, "desk-expanded.png") });
      await overlay.getByRole("button", { name: "Close" }).last().click();
      await page
        .locator(".aquarium.compact canvas.scene")
        .waitFor({ timeout: 60_000 });
      assert.equal(await page.locator(".aquarium.expanded").count(), 0);
      await page.close();
      await host.stop();
    } finally {
      rmSync(home, { recursive: true, force: true });
    }
  },
);

test(
  "the fence's tank carries on from the enlarged tank's last moment",
  { timeout: 300_000 },
  async () => {
    const home = mkdtempSync(join(tmpdir(), "corvastel-aquarium-collapse-"));
    const file = seed(home, { water: 0.3, algae: 0.5 });
    writeFileSync(
      join(home, "config", APP_ID, "settings.json"),
      JSON.stringify({ welcomed: true }),
    );
    const host = await startHost({ home, env: { LANG: "C" } });
    try {
      const page = await openDesk(host);
      await page.getByRole("button", { name: "Enlarge aquarium" }).click();
      const overlay = page.getByRole("dialog", { name: "Akvarium" });
      await overlay
        .locator(".aquarium.expanded canvas.scene")
        .waitFor({ timeout: 60_000 });
      await overlay.getByRole("tab", { name: "Tank" }).click();
      await overlay.getByRole("button", { name: "Change water" }).waitFor();
      // Two cares and the close in one go: the first may be saved at once,
      // the second is saved only as the enlarged tank closes (saves come at
      // most once a second).
      const closed = await page.evaluate(() => {
        const button = (name) =>
          [...document.querySelectorAll(".aquarium.expanded button")].find(
            (b) => b.textContent.trim() === name,
          );
        button("Clean the glass").click();
        button("Change water").click();
        document
          .querySelector(".aquarium.expanded aside .aquarium-close")
          .click();
        return Date.now();
      });
      await page
        .locator(".aquarium.compact canvas.scene")
        .waitFor({ timeout: 60_000 });
      // The fence's tank saves at least every 5 seconds: wait for a save it
      // made well after the close.
      assert.ok(
        await waitFor(() => (readGame(file)?.lastSeen ?? 0) > closed + 6_000, {
          tries: 240,
          delay: 250,
        }),
        "the fence's tank saves",
      );
      const saved = readGame(file);
      assert.ok(saved.water > 0.9, `the fresh water is kept (${saved.water})`);
      assert.ok(saved.algae < 0.01, `the clean glass is kept (${saved.algae})`);
      await page.close();
    } finally {
      await host.stop();
      rmSync(home, { recursive: true, force: true });
    }
  },
);

test(
  "WebKitGTK draws the aquarium in its fence",
  { timeout: 300_000 },
  async () => {
    const home = mkdtempSync(join(tmpdir(), "corvastel-aquarium-webkit-"));
    seed(home);
    const probe = await startProbe({ home, env: { LANG: "C" } });
    try {
      assert.ok(
        await probe.pageReady("desk-0", ".aquarium.compact canvas.scene"),
        `the game appears: ${probe.output().stderr}`,
      );
      // Take the canvas as the engine drew it, once it is sized and the scene is
      // on it: a loaded machine may take a while to draw the first frames.
      const picture = await probe.run(
        "desk-0",
        `const canvas = document.querySelector(".aquarium canvas.scene");
       const look = () => {
         const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
         const colours = new Set();
         for (let i = 0; i < data.length; i += 4 * 53) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
         return { png: canvas.toDataURL("image/png"), colours: colours.size, width: canvas.width };
       };
       let seen = look();
       for (let i = 0; i < 600 && !(seen.width > 100 && seen.colours > 50); i++) {
         await new Promise((r) => setTimeout(r, 100));
         seen = look();
       }
       return seen;`,
      );
      assert.ok(picture.width > 100, `the canvas is sized (${picture.width})`);
      assert.ok(
        picture.colours > 50,
        `the scene is drawn (${picture.colours} colours)`,
      );
      if (SHOTS) {
        const base64 = picture.png.slice(picture.png.indexOf(",") + 1);
        writeFileSync(
          join(SHOTS, "webkit-compact.png"),
          Buffer.from(base64, "base64"),
        );
      }
    } finally {
      await probe.stop();
      rmSync(home, { recursive: true, force: true });
    }
  },
);

test(
  "WebKitGTK rings the tank when it is reached from the keyboard",
  { timeout: 300_000 },
  async () => {
    const home = mkdtempSync(join(tmpdir(), "corvastel-aquarium-focus-"));
    seed(home);
    // No welcome card over the fence.
    writeFileSync(
      join(home, "config", APP_ID, "settings.json"),
      JSON.stringify({ welcomed: true }),
    );
    const host = await startHost({ home, env: { LANG: "C" } });
    const webkit = await startWebKit({ width: 800, height: 480 });
    try {
      const wk = webkit.browser;
      await wk.goto(pageUrl(host, "/desk", "desk-0"));
      assert.ok(
        await wk.waitFor(
          () => document.querySelector(".aquarium.compact .expand") !== null,
          [],
          { tries: 600, delay: 100 },
        ),
        "the game appears",
      );
      // From the enlarge button one step back is the tank itself.
      await wk.evaluate(() =>
        document.querySelector(".aquarium.compact .expand").focus(),
      );
      await wk.press(KEY.shift, KEY.tab);
      assert.ok(
        await wk.waitFor(() =>
          document.activeElement?.matches(
            ".aquarium canvas.scene:focus-visible",
          ),
        ),
        "the tank has the keyboard focus",
      );
      const box = await wk.evaluate(() => {
        const r = document
          .querySelector(".aquarium canvas.scene")
          .getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
      });
      const file = join(home, "focus.png");
      await wk.screenshot(file);
      const midX = Math.round((box.left + box.right) / 2);
      const midY = Math.round((box.top + box.bottom) / 2);
      // Sides the pearl chip and the enlarge button leave free.
      for (const [px, py] of [
        [Math.ceil(box.left), midY],
        [Math.floor(box.right) - 1, midY],
        [midX, Math.floor(box.bottom) - 1],
      ]) {
        assert.equal(pixel(file, px, py), "4cc2ff", `the ring at ${px}, ${py}`);
      }
    } finally {
      await webkit.stop();
      await host.stop();
      rmSync(home, { recursive: true, force: true });
    }
  },
);
