// The desk page's interaction costs in WebKitGTK, the engine users run:
// - a rubber band over a desk of 2,000 tiles (in group fences, as many as the
//   window draws): time per pointer move, the selection changed and drawn;
// - a 2 s drag of a tile, moving half the time and resting the other half:
//   how many foreign-window tests it asks the host (at most one per 150 ms
//   of movement, none while resting).
// Run after a build: node bench/desk_interaction/measure.mjs
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { startHost } from "../../tests/e2e/support/host.mjs";
import { startDisplay } from "../../tests/e2e/support/display.mjs";
import { fence, prepareHome, writeDoc } from "../../tests/e2e/support/desk.mjs";
import { pageUrl, startWebKit } from "../../tests/e2e/support/webkit.mjs";

const TILES = 2000;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const { home, desktop, env } = prepareHome([]);
const names = Array.from(
  { length: TILES },
  (_, i) => `file-${String(i).padStart(4, "0")}.txt`,
);
for (const name of names) writeFileSync(join(desktop, name), "x");
mkdirSync(join(home, "data"), { recursive: true });

const screen = await startDisplay({ windowManager: true });
const host = await startHost({
  home,
  env: { ...env, DISPLAY: screen.display },
});
const webkit = await startWebKit({
  display: screen.display,
  width: 1280,
  height: 760,
});
const page = webkit.browser;
try {
  // Eight fences side by side share the tiles, so every row in view is drawn.
  const fences = Array.from({ length: 8 }, (_, f) =>
    fence(`f${f}`, {
      x: 8 + (f % 4) * 316,
      y: 8 + Math.floor(f / 4) * 372,
      w: 308,
      h: 364,
      items: names.slice(f * 250, (f + 1) * 250).map((n) => join(desktop, n)),
    }),
  );
  await writeDoc(host, "settings", { locale: "en" });
  await writeDoc(host, "layout", {
    version: 1,
    fences,
    loose: {},
    hidden: false,
  });
  await page.goto(pageUrl(host, "/desk", "desk-0"));
  await page.waitFor(
    () => document.querySelectorAll("[data-path]").length > 100,
    [],
    { tries: 600 },
  );
  await sleep(1500);

  const band = await page.evaluate(async () => {
    const desk = document.querySelector("main.desk");
    const fire = (type, x, y) =>
      desk.dispatchEvent(
        new PointerEvent(type, {
          bubbles: true,
          button: 0,
          buttons: 1,
          clientX: x,
          clientY: y,
          pointerId: 1,
        }),
      );
    const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
    // Start in a fence's empty header-free gap: the body's padding.
    fire("pointerdown", 4, 4);
    const times = [];
    for (let i = 1; i <= 120; i++) {
      const t0 = performance.now();
      fire("pointermove", 4 + i * 10, 4 + i * 6);
      await Promise.resolve();
      document.body.getBoundingClientRect();
      desk.offsetHeight;
      times.push(performance.now() - t0);
      await frame();
    }
    fire("pointerup", 1204, 724);
    times.sort((a, b) => a - b);
    return {
      tiles: document.querySelectorAll("[data-path]").length,
      selected: document.querySelectorAll(".tile.selected").length,
      p50: times[Math.floor(times.length / 2)],
      p95: times[Math.floor(times.length * 0.95)],
      max: times[times.length - 1],
    };
  });
  console.log(
    `rubber band over ${band.tiles} drawn tiles of ${TILES}: per move p50 ${band.p50.toFixed(2)} ms, ` +
      `p95 ${band.p95.toFixed(2)} ms, max ${band.max.toFixed(2)} ms (${band.selected} selected at the end)`,
  );

  const drag = await page.evaluate(async () => {
    const asked = [];
    const fetch0 = window.fetch.bind(window);
    window.fetch = (input, init) => {
      if (String(input).includes("/ipc/cursor_over_foreign"))
        asked.push(performance.now());
      return fetch0(input, init);
    };
    const desk = document.querySelector("main.desk");
    const tile = document.querySelector("[data-path]");
    const r = tile.getBoundingClientRect();
    const at = { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    const fire = (target, type, x, y) =>
      target.dispatchEvent(
        new PointerEvent(type, {
          bubbles: true,
          button: 0,
          buttons: 1,
          clientX: x,
          clientY: y,
          pointerId: 1,
        }),
      );
    const frame = () =>
      new Promise((res) => requestAnimationFrame(() => res()));
    fire(tile, "pointerdown", at.x, at.y);
    const start = performance.now();
    const moving = [];
    // 0.5 s moving, 0.5 s resting, 0.5 s moving, 0.5 s resting.
    for (const phase of [0, 1, 2, 3]) {
      const end = start + (phase + 1) * 500;
      while (performance.now() < end) {
        if (phase % 2 === 0) {
          const t = performance.now() - start;
          fire(desk, "pointermove", 400 + t / 4, 300 + (t % 200) / 4);
          moving.push(t);
        }
        await frame();
      }
    }
    fire(desk, "pointerup", -10, -10); // outside the window: drops nothing
    window.fetch = fetch0;
    const times = asked.map((t) => t - start);
    const resting = times.filter(
      (t) => (t > 520 && t < 1000) || t > 1520,
    ).length;
    const gaps = times.slice(1).map((t, i) => t - times[i]);
    return {
      asked: times.length,
      moves: moving.length,
      resting,
      minGap: gaps.length ? Math.min(...gaps) : null,
    };
  });
  console.log(
    `2 s drag (1 s moving in ${drag.moves} moves, 1 s resting): ${drag.asked} foreign-window tests, ` +
      `${drag.resting} while resting, shortest gap ${drag.minGap?.toFixed(0)} ms`,
  );
} finally {
  await webkit.stop();
  await host.stop();
  await screen.stop();
}
