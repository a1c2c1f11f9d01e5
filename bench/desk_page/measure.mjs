// The desk page with a big desktop, in WebKitGTK and in Chromium in one run:
// 2,000 desktop items and 20 fences (10 groups of 50 items, 10 portals of
// 40 files) on a 1920 × 1080 window. For each engine: the time from the
// desktop listing's arrival to the first paint of the desk, frame times
// while a fence is dragged for 2 s, the time until every visible icon has
// loaded and how many icons were asked for; then the PSS of the product
// (host and web processes) showing that desktop. Prints a table; gates nothing.
//   xvfb-run -a -s "-screen 0 1920x1200x24" dbus-run-session -- \
//     node --experimental-websocket bench/desk_page/measure.mjs
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import {
  E2E_EXE,
  PRODUCT_EXE,
  startHost,
} from "../../tests/e2e/support/host.mjs";
import { launchChromium } from "../../tests/e2e/support/browser.mjs";
import { fence, prepareHome, writeDoc } from "../../tests/e2e/support/desk.mjs";
import { pageUrl, startWebKit } from "../../tests/e2e/support/webkit.mjs";
import { treePssMiB } from "../desk_memory/pss.mjs";

const W = 1920;
const H = 1080;
const ITEMS = 2000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function prepare() {
  const names = Array.from({ length: ITEMS }, (_, i) => {
    const ext = ["txt", "pdf", "jpg", "docx", "zip", "mp3"][i % 6];
    return `item ${String(i).padStart(4, "0")}.${ext}`;
  });
  const prepared = prepareHome(names);
  const fences = [];
  for (let i = 0; i < 20; i++) {
    const at = {
      x: 110 + (i % 5) * 372,
      y: 12 + Math.floor(i / 5) * 262,
      hue: (i * 37) % 360,
    };
    if (i % 2 === 0) {
      const members = names
        .slice(i * 25, i * 25 + 50)
        .map((n) => join(prepared.desktop, n));
      fences.push(
        fence(`g${i}`, { ...at, title: `Group ${i}`, items: members }),
      );
    } else {
      const dir = join(prepared.home, `portal${i}`);
      mkdirSync(dir);
      for (let f = 0; f < 40; f++)
        writeFileSync(join(dir, `file ${f}.txt`), "x");
      fences.push(
        fence(`p${i}`, {
          ...at,
          kind: "portal",
          title: `Portal ${i}`,
          portal: { root: dir, sub: "" },
        }),
      );
    }
  }
  return { prepared, layout: { version: 1, hidden: false, loose: {}, fences } };
}

// In the page: start-up figures once the desk has been painted.
function startupFigures() {
  const drawn = performance.getEntriesByName("desk-drawn")[0];
  if (!drawn) return null;
  const listing = performance
    .getEntriesByType("resource")
    .find((e) => e.name.includes("/ipc/list_desktop"));
  return {
    drawn: drawn.startTime,
    arrived: listing ? listing.responseEnd : NaN,
  };
}

// In the page: whether every icon in view has loaded, and the icon requests.
function iconFigures() {
  const inView = [...document.querySelectorAll("img.icon")].filter((img) => {
    const r = img.getBoundingClientRect();
    return (
      r.bottom > 0 && r.right > 0 && r.top < innerHeight && r.left < innerWidth
    );
  });
  const tiles = [...document.querySelectorAll("[data-path]")].filter((t) => {
    const r = t.getBoundingClientRect();
    return (
      r.bottom > 0 && r.right > 0 && r.top < innerHeight && r.left < innerWidth
    );
  }).length;
  return {
    done: inView.every((img) => img.complete),
    now: performance.now(),
    requests: performance
      .getEntriesByType("resource")
      .filter((e) => e.name.includes("/cvicon/")).length,
    tiles,
  };
}

// In the page: drags the first fence by its header for `ms`, one pointer
// move per frame as browsers deliver mouse moves, and answers the time
// between the frames painted meanwhile. Events are sent inside the page, so
// both engines get the same input whatever their automation does.
function dragInPage(ms) {
  const header = document.querySelector("[data-fence] .header");
  const start = header.getBoundingClientRect();
  const x0 = start.left + 60;
  const y0 = start.top + 17;
  const send = (type, x, y) =>
    header.dispatchEvent(
      new PointerEvent(type, {
        bubbles: true,
        button: 0,
        buttons: 1,
        pointerId: 1,
        clientX: x,
        clientY: y,
      }),
    );
  return new Promise((resolve) => {
    const frames = [];
    let began;
    const tick = (t) => {
      frames.push(t);
      began ??= t;
      const f = Math.min(1, (t - began) / ms);
      send("pointermove", x0 + 500 * f, y0 + 500 * f);
      if (f < 1) requestAnimationFrame(tick);
      else {
        send("pointerup", x0 + 500, y0 + 500);
        resolve(frames.slice(1).map((t, i) => t - frames[i]));
      }
    };
    send("pointerdown", x0, y0);
    requestAnimationFrame(tick);
  });
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[
    Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))
  ];
}

async function measure(name, engine) {
  const { evaluate, waitFor: inPage } = engine;
  await inPage(
    () => performance.getEntriesByName("desk-drawn").length > 0,
    [],
    { tries: 1200, delay: 50 },
  );
  const start = await evaluate(startupFigures);
  let icons;
  for (let i = 0; i < 600; i++) {
    icons = await evaluate(iconFigures);
    if (icons.done) break;
    await sleep(50);
  }
  await sleep(1500); // the page settles before the drag
  const frames = await evaluate(dragInPage, 2000);
  const row = {
    engine: name,
    firstPaintMs: Math.round(start.drawn - start.arrived),
    iconsLoadedMs: Math.round(icons.now - start.drawn),
    iconRequests: icons.requests,
    visibleTiles: icons.tiles,
    dragFrames: frames.length,
    dragP50Ms: +percentile(frames, 50).toFixed(1),
    dragP95Ms: +percentile(frames, 95).toFixed(1),
  };
  console.log(JSON.stringify(row));
  return row;
}

async function inWebKit(host) {
  const webkit = await startWebKit({ width: W, height: H });
  const b = webkit.browser;
  try {
    await b.goto(pageUrl(host, "/desk", "desk-0"));
    return await measure("WebKitGTK", {
      evaluate: b.evaluate,
      waitFor: b.waitFor,
    });
  } finally {
    await webkit.stop();
  }
}

async function inChromium(host) {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage({ viewport: { width: W, height: H } });
    await page.goto(pageUrl(host, "/desk", "desk-0"));
    return await measure("Chromium", {
      evaluate: (fn, arg) => page.evaluate(fn, arg),
      waitFor: async (fn, args, { tries, delay }) => {
        for (let i = 0; i < tries; i++) {
          if (await page.evaluate(fn)) return true;
          await sleep(delay);
        }
        return false;
      },
    });
  } finally {
    await browser.close();
  }
}

const { prepared, layout } = prepare();
try {
  for (const run of [inWebKit, inChromium]) {
    // A fresh host and layout for each engine: the drag moved a fence.
    const host = await startHost({
      exe: E2E_EXE,
      home: prepared.home,
      env: prepared.env,
    });
    try {
      await writeDoc(host, "layout", layout);
      await run(host);
    } finally {
      await host.stop();
    }
  }
  // The product takes no commands from outside its windows: its layout is
  // the stored document it starts with.
  const store = join(prepared.config, "se.tuvsen.corvastel");
  mkdirSync(store, { recursive: true });
  writeFileSync(join(store, "layout.json"), JSON.stringify(layout));
  const product = await startHost({
    exe: PRODUCT_EXE,
    home: prepared.home,
    env: prepared.env,
  });
  try {
    await sleep(15000); // the desk window loads, lists and paints
    console.log(
      JSON.stringify({
        product: "PSS MB, one monitor",
        pss: +treePssMiB(product.child.pid).toFixed(1),
      }),
    );
  } finally {
    await product.stop();
  }
} finally {
  rmSync(prepared.home, { recursive: true, force: true });
}
