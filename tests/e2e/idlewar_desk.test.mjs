// The idle war in a widget fence of the real desk page on the real host, in
// Chromium and WebKitGTK: it fights, its "game-" document is written, and a
// restart carries it on.
import { test } from "node:test";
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
import { launchChromium, openPage } from "./support/browser.mjs";
import { startHost, waitFor } from "./support/host.mjs";
import { pageUrl, startWebKit } from "./support/webkit.mjs";
import { APP_ID, documentFile } from "./support/store.mjs";
import { storedIdleWar } from "./support/idlewar.mjs";

const SHOTS = process.env.IDLEWAR_SHOTS;
const FENCE = "war1";

const layout = {
  version: 1,
  fences: [
    {
      id: FENCE,
      kind: "widget",
      title: "Krig",
      monitor: 0,
      x: 40,
      y: 40,
      w: 420,
      h: 240,
      rolled: false,
      hue: -1,
      iconSize: "auto",
      sort: "manual",
      items: [],
      widget: "idlewar",
    },
  ],
  loose: {},
  hidden: false,
};

function storedGame() {
  return storedIdleWar(0, {
    seed: 9,
    rng: 9,
    time: 100,
    name: "Ada",
    level: 4,
    hp: 60,
    gold: 12,
    wave: 7,
    maxWave: 7,
    upgrades: [6, 6, 0, 0, 0, 0],
    life: {
      kills: 40,
      bosses: 0,
      deaths: 0,
      goldEarned: 90,
      itemsFound: 0,
      playTime: 100,
      bestWave: 7,
    },
  });
}

const readGame = (host) => {
  try {
    return JSON.parse(
      readFileSync(documentFile(host, `game-${FENCE}`), "utf8"),
    );
  } catch {
    return null;
  }
};

test("the idle war runs in a widget fence, is saved to its document and carries on after a restart", async () => {
  const home = mkdtempSync(join(tmpdir(), "corvastel-idlewar-"));
  const folder = join(home, "config", APP_ID);
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, "layout.json"), JSON.stringify(layout));
  writeFileSync(
    join(folder, `game-${FENCE}.json`),
    JSON.stringify(storedGame()),
  );
  const browser = await launchChromium();
  try {
    let played;
    {
      const host = await startHost({ env: { LANG: "C" }, home });
      try {
        const page = await openPage(browser, host, "/desk", "desk-0");
        const game = page.getByRole("group", {
          name: /^Idle War: Ada fights on wave \d+$/,
        });
        await game.waitFor({ timeout: 60_000 });
        // It fights: kills are saved, through the host, into the document's file.
        await waitFor(() => (readGame(host)?.life.kills ?? 0) > 40, {
          tries: 600,
          delay: 100,
        });
        played = readGame(host);
        assert.equal(played.name, "Ada");
        assert.ok(
          played.time > 100 && played.wave >= 6,
          `${played.time} ${played.wave}`,
        );
        if (SHOTS)
          await page.screenshot({ path: join(SHOTS, "desk-chromium.png") });
        await page.close();
        // The engine users run draws and runs it too.
        const webkit = await startWebKit({ width: 800, height: 480 });
        try {
          const wk = webkit.browser;
          await wk.goto(pageUrl(host, "/desk", "desk-0"));
          const drawn = () => {
            const root = document.querySelector(".idlewar");
            const canvas = root?.querySelector("canvas");
            return Boolean(
              canvas &&
              canvas.width > 300 &&
              /Ada/.test(root.getAttribute("aria-label")),
            );
          };
          assert.ok(
            await wk.waitFor(drawn, [], { tries: 600, delay: 100 }),
            "WebKitGTK draws the game",
          );
          const seen = readGame(host).time;
          assert.ok(
            await waitFor(() => readGame(host).time > seen, {
              tries: 600,
              delay: 100,
            }),
          );
          if (SHOTS) await wk.screenshot(join(SHOTS, "desk-webkit.png"));
        } finally {
          await webkit.stop();
        }
      } finally {
        await host.stop();
      }
    }
    played = readGame({ configDir: join(home, "config") });
    {
      const host = await startHost({ env: { LANG: "C" }, home });
      try {
        const page = await openPage(browser, host, "/desk", "desk-0");
        await page
          .getByRole("group", { name: /^Idle War: Ada fights on wave \d+$/ })
          .waitFor({ timeout: 60_000 });
        await waitFor(() => (readGame(host)?.time ?? 0) > played.time, {
          tries: 600,
          delay: 100,
        });
        const again = readGame(host);
        assert.ok(
          again.life.kills >= played.life.kills,
          `${again.life.kills} < ${played.life.kills}`,
        );
        assert.ok(again.life.playTime > played.life.playTime);
        assert.equal(again.seed, 9);
        await page.close();
      } finally {
        await host.stop();
      }
    }
  } finally {
    await browser.close();
    rmSync(home, { recursive: true, force: true });
  }
});
