// The desk page's interaction costs in WebKitGTK, the engine users run:
// - a rubber band over a desk of 2,000 tiles, all drawn at once (small icons
//   on a 5K window, so that every tile's rectangle is compared on each
//   move): time per pointer move from the event to the selection changed and
//   laid out, and the frame interval while the band grows;
// - a 2 s drag of a tile, moving half the time and resting the other half:
//   how many foreign-window tests it asks the host (at most one per 150 ms
//   of movement, none while resting).
// Prints its figures; gates nothing. After a build:
//   dbus-run-session -- node --experimental-websocket bench/desk_interaction/measure.mjs
import { writeFileSync } from "node:fs";
import os from "node:os";
import { join } from "node:path";
import { startHost } from "../../tests/e2e/support/host.mjs";
import { startDisplay, x } from "../../tests/e2e/support/display.mjs";
import { prepareHome, writeDoc } from "../../tests/e2e/support/desk.mjs";
import { pageUrl, startWebKit } from "../../tests/e2e/support/webkit.mjs";

const TILES = 2000;
// Small tiles take 76 × 74 px: 67 columns by 38 rows hold all 2,000.
const W = 5120;
const H = 2880;
const MOVES = 120;

// In the page: a primary-button pointer event at a point, as a mouse makes it.
function installPointer() {
  window.firePointer = (target, type, x, y) =>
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
}

// In the page: a rubber band from the top-left corner across the desk, one
// synthetic move per frame. Each move is timed from its dispatch until the
// page has updated the selection's looks and laid them out.
async function rubberBand(moves, w, h) {
  const desk = document.querySelector("main.desk");
  const fire = (type, x, y) => window.firePointer(desk, type, x, y);
  const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
  const settle = () => new Promise((r) => setTimeout(r, 0));
  const quantile = (list, q) => {
    const sorted = [...list].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))];
  };
  const t0 = performance.now();
  fire("pointerdown", 4, 4);
  await settle();
  const open = performance.now() - t0;
  const times = [];
  const frames = [];
  let last = performance.now();
  for (let i = 1; i <= moves; i++) {
    const start = performance.now();
    fire("pointermove", 4 + ((w - 8) * i) / moves, 4 + ((h - 8) * i) / moves);
    // The selection's looks are drawn by the framework in a microtask.
    await Promise.resolve();
    desk.offsetHeight;
    times.push(performance.now() - start);
    await frame();
    const now = performance.now();
    frames.push(now - last);
    last = now;
  }
  const selected = document.querySelectorAll(".tile.selected").length;
  fire("pointerup", w - 4, h - 4);
  return {
    drawn: document.querySelectorAll("main.desk [data-path]").length,
    selected,
    open,
    p50: quantile(times, 0.5),
    p95: quantile(times, 0.95),
    max: quantile(times, 1),
    frameP50: quantile(frames, 0.5),
    frameP95: quantile(frames, 0.95),
  };
}

// In the page: a tile dragged for 2 s, 0.5 s moving (a move every 16 ms),
// 0.5 s resting, twice; every foreign-window test that leaves the page is
// noted with its time.
async function restingDrag() {
  const asked = [];
  const fetch0 = window.fetch.bind(window);
  window.fetch = (input, init) => {
    if (
      String(input instanceof Request ? input.url : input).includes(
        "/ipc/cursor_over_foreign",
      )
    )
      asked.push(performance.now());
    return fetch0(input, init);
  };
  const desk = document.querySelector("main.desk");
  const tile = document.querySelector("[data-path]");
  const r = tile.getBoundingClientRect();
  const fire = window.firePointer;
  // Moves come about 60 times a second, paced by a timer.
  const tick = () => new Promise((res) => setTimeout(res, 16));
  fire(tile, "pointerdown", r.x + r.width / 2, r.y + r.height / 2);
  const start = performance.now();
  const moving = [];
  for (const phase of [0, 1, 2, 3]) {
    const end = start + (phase + 1) * 500;
    while (performance.now() < end) {
      if (phase % 2 === 0) {
        const t = performance.now() - start;
        fire(desk, "pointermove", 400 + t / 4, 300 + (t % 200) / 4);
        moving.push(t);
      }
      await tick();
    }
  }
  const stillDragging = document.querySelector(".ghost") !== null;
  fire(desk, "pointerup", -10, -10); // outside the window: drops nothing
  window.fetch = fetch0;
  const times = asked.map((t) => t - start);
  // A test asked by the last move of a moving phase may leave a moment later.
  const lastMove = (phase) =>
    Math.max(
      ...moving.filter((t) => t < phase * 500 + 500 && t >= phase * 500),
    );
  const resting = times.filter(
    (t) => (t > lastMove(0) + 5 && t < 1000) || t > lastMove(2) + 5,
  ).length;
  const gaps = times.slice(1).map((t, i) => t - times[i]);
  return {
    asked: times.length,
    moves: moving.length,
    resting,
    minGap: gaps.length ? Math.min(...gaps) : null,
    stillDragging,
  };
}

const names = Array.from(
  { length: TILES },
  (_, i) => `file-${String(i).padStart(4, "0")}.txt`,
);
const { home, desktop, env } = prepareHome([]);
for (const name of names) writeFileSync(join(desktop, name), "x");

// The screen is a little larger than the page's window: the X pointer rests
// outside it, over the bare root, which is no other program's window, so
// the host's foreign-window test answers false and the drag stays the page's.
const screen = await startDisplay({
  windowManager: true,
  size: `${W + 200}x${H + 200}`,
});
const host = await startHost({
  home,
  env: { ...env, DISPLAY: screen.display },
});

/** Opens the desk in a WebKitGTK window of w × h and waits for `tiles` drawn tiles. */
async function openDesk(w, h, tiles) {
  const webkit = await startWebKit({
    display: screen.display,
    width: w,
    height: h,
    scriptTimeout: 300000,
  });
  await webkit.browser.goto(pageUrl(host, "/desk", "desk-0"));
  const shown = await webkit.browser.waitFor(
    (n) => document.querySelectorAll("main.desk [data-path]").length >= n,
    [tiles],
    { tries: 1200 },
  );
  if (!shown) throw new Error("the desk did not draw its tiles");
  await webkit.browser.evaluate(installPointer);
  // The page settles (icons, fonts) before anything is timed.
  await webkit.browser.evaluate(() => new Promise((r) => setTimeout(r, 2000)));
  return webkit;
}

try {
  x(screen.display, "xdotool", ["mousemove", String(W + 150), String(H + 150)]);
  await writeDoc(host, "settings", {
    locale: "en",
    welcomed: true,
    iconSize: "small",
  });
  await writeDoc(host, "layout", {
    version: 1,
    fences: [],
    loose: {},
    hidden: false,
  });
  const load = () => os.loadavg()[0].toFixed(1);

  const big = await openDesk(W, H, TILES);
  try {
    const viewport = await big.browser.evaluate(() => [
      innerWidth,
      innerHeight,
    ]);
    const band = await big.browser.evaluate(rubberBand, MOVES, ...viewport);
    console.log(
      `rubber band over ${band.drawn} drawn tiles (${viewport[0]} × ${viewport[1]} px), ${MOVES} moves ` +
        `(load average ${load()}): per move p50 ${band.p50.toFixed(1)} ms, p95 ${band.p95.toFixed(1)} ms, ` +
        `max ${band.max.toFixed(1)} ms; frames p50 ${band.frameP50.toFixed(0)} ms, p95 ${band.frameP95.toFixed(0)} ms; ` +
        `opening ${band.open.toFixed(0)} ms; ${band.selected} selected at the end`,
    );
  } finally {
    await big.stop();
  }

  // The drag in a window of a common size, whose frames come on time.
  const common = await openDesk(1280, 720, 50);
  try {
    const drag = await common.browser.evaluate(restingDrag);
    console.log(
      `2 s drag (1 s moving in ${drag.moves} moves, 1 s resting; load average ${load()}): ` +
        `${drag.asked} foreign-window tests, ${drag.resting} while resting, ` +
        `shortest gap ${drag.minGap?.toFixed(0)} ms` +
        (drag.stillDragging
          ? ""
          : " (the drag ended early: handed to the system?)"),
    );
  } finally {
    await common.stop();
  }
} finally {
  await host.stop();
  await screen.stop();
}
