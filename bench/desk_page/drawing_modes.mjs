// The desk page's drawing in each drawing mode of the web view, on Xorg with
// the dummy driver, openbox, xcompmgr and a picture background: the first
// frame of a stand-in desk (tiles and glass fences) and the frame times of a
// fence dragged across it. The mode the product chooses on this machine is
// marked. Prints a table; gates nothing.
//   node --experimental-websocket bench/desk_page/drawing_modes.mjs [tiles] [fences]
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startDeskScreen } from "../../tests/e2e/support/desk_screen.mjs";
import { x } from "../../tests/e2e/support/xserver.mjs";

const TILES = Number(process.argv[2] ?? 500);
const FENCES = Number(process.argv[3] ?? 20);
const DRAG_FRAMES = 120;

const MODES = [
  { name: "chosen by the product", env: {} },
  { name: "direct", env: { WEBKIT_DISABLE_COMPOSITING_MODE: "1" } },
  { name: "composited", env: { WEBKIT_FORCE_COMPOSITING_MODE: "1" } },
];

// Builds the stand-in desk in the page and measures in it. Tiles: 88 x 92
// with a 48 px image and a two-line shadowed label; fences: 360 x 240 with
// the glass look (tint over the glass layer, the glass filter, border,
// corners, shadow).
const MEASURE = `
  const frame = () => new Promise((r) => requestAnimationFrame((t) => r(t)));
  const main = document.querySelector("main");
  const icon = "data:image/svg+xml," + encodeURIComponent(
    '<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48">' +
    '<rect x="6" y="4" width="36" height="40" rx="4" fill="#e8c45a"/></svg>');
  const desk = document.createElement("div");
  const columns = Math.floor(innerWidth / 88);
  const start = performance.now();
  for (let i = 0; i < ${TILES}; i++) {
    const tile = document.createElement("div");
    tile.style.cssText = "position:absolute;width:88px;height:92px;display:flex;" +
      "flex-direction:column;align-items:center;gap:4px;padding-top:6px;box-sizing:border-box;" +
      "left:" + (i % columns) * 88 + "px;top:" + Math.floor(i / columns) * 92 + "px";
    tile.innerHTML = '<img width="48" height="48" src="' + icon + '">' +
      '<span style="font:12px/1.25 system-ui;color:#fff;text-align:center;' +
      'text-shadow:0 1px 2px #000000d9,0 0 6px #00000080">Item ' + i + ' name.txt</span>';
    desk.append(tile);
  }
  const fences = [];
  for (let i = 0; i < ${FENCES}; i++) {
    const fence = document.createElement("div");
    fence.style.cssText = "position:absolute;width:360px;height:240px;box-sizing:border-box;" +
      "left:" + (40 + (i % 5) * 370) % (innerWidth - 360) + "px;" +
      "top:" + (40 + Math.floor(i / 5) * 250) % (innerHeight - 240) + "px;" +
      "background:linear-gradient(var(--glass), var(--glass)), var(--glass-layer, none);" +
      "backdrop-filter:var(--glass-filter);-webkit-backdrop-filter:var(--glass-filter);" +
      "border:1px solid var(--line);border-radius:14px;" +
      "box-shadow:var(--shadow), inset 0 1px 0 #ffffff0f";
    fence.innerHTML = '<div style="height:34px;color:var(--text);font:600 13px system-ui;' +
      'padding:9px 12px;border-bottom:1px solid var(--line)">Fence ' + i + '</div>';
    desk.append(fence);
    fences.push(fence);
  }
  main.append(desk);
  await frame();
  await frame();
  const firstFrame = performance.now() - start;
  // Let the page settle before the drag, as a user's first drag would.
  for (let i = 0; i < 60; i++) await frame();
  const dragged = fences[0] ?? desk.firstElementChild;
  const times = [];
  let last = await frame();
  for (let i = 0; i < ${DRAG_FRAMES}; i++) {
    dragged.style.transform = "translate(" + (i * 6) + "px," + (i * 3) + "px)";
    const now = await frame();
    times.push(now - last);
    last = now;
  }
  desk.remove();
  times.sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  return { firstFrame, p50: at(0.5), p95: at(0.95), max: times[times.length - 1] };`;

async function chosenMode(probe) {
  return probe.run(
    "desk-0",
    `const answer = await window.webkit.messageHandlers.corvastel.postMessage(
       JSON.stringify({ command: "desk_backdrop", args: {} }));
     return JSON.parse(answer).ok.mode;`,
  );
}

const dir = mkdtempSync(join(tmpdir(), "corvastel-bench-"));
const picture = join(dir, "picture.png");
execFileSync("convert", [
  "-size",
  "1280x1024",
  "gradient:#e04020-#2080e0",
  "-fill",
  "white",
  "-draw",
  "rectangle 0,420 1279,470",
  picture,
]);

const rows = [];
let chosen;
try {
  for (const mode of MODES) {
    const screen = await startDeskScreen({
      background: (display) => x(display, "hsetroot", ["-full", picture]),
      env: mode.env,
    });
    if (screen.skip) {
      console.log(`skipped: ${screen.skip}`);
      break;
    }
    try {
      await screen.probe.pageReady(
        "desk-0",
        '.desk-backdrop:is([data-state="drawn"], [data-state="opaque"])',
      );
      const used = await chosenMode(screen.probe);
      if (
        !mode.env.WEBKIT_DISABLE_COMPOSITING_MODE &&
        !mode.env.WEBKIT_FORCE_COMPOSITING_MODE
      )
        chosen = used;
      const result = await screen.probe.run("desk-0", MEASURE);
      rows.push({ mode: mode.name, used, ...result });
    } finally {
      await screen.stop();
    }
  }
} finally {
  rmSync(dir, { recursive: true, force: true });
}

const ms = (v) => `${v.toFixed(0)} ms`.padStart(8);
console.log(
  `desk page, ${TILES} tiles and ${FENCES} glass fences at 1280x1024; fence drag ${DRAG_FRAMES} frames`,
);
console.log(
  "mode                       drawn as      first frame  drag p50  drag p95  drag max",
);
for (const row of rows) {
  const mark = row.used === chosen ? " *" : "  ";
  console.log(
    `${(row.mode + mark).padEnd(27)}${row.used.padEnd(14)}${ms(row.firstFrame).padStart(11)}` +
      `${ms(row.p50).padStart(10)}${ms(row.p95).padStart(10)}${ms(row.max).padStart(10)}`,
  );
}
console.log(`* the mode the product chose on this machine: ${chosen}`);
