// The desk page with a big desktop, in WebKitGTK and in Chromium in one run:
// 2,000 desktop items and 20 fences (10 groups of 50 items, 10 portals of
// 40 files) on a 1920 × 1080 window. For each engine: the time from the
// desktop listing's arrival to the first paint of the desk, frame times
// while a fence is dragged for 2 s, the time until every visible icon has
// loaded and how many icons were asked for; then the PSS of the product
// (host and web processes) showing that desktop. Prints a table; gates nothing.
// product_window.mjs measures the same in the product's own desk window.
//   xvfb-run -a -s "-screen 0 1920x1200x24" dbus-run-session -- \
//     node --experimental-websocket bench/desk_page/measure.mjs
import { rmSync } from "node:fs";
import {
  E2E_EXE,
  PRODUCT_EXE,
  startHost,
} from "../../tests/e2e/support/host.mjs";
import { launchChromium } from "../../tests/e2e/support/browser.mjs";
import { writeDoc } from "../../tests/e2e/support/desk.mjs";
import { pageUrl, startWebKit } from "../../tests/e2e/support/webkit.mjs";
import { treePssMiB } from "../desk_memory/pss.mjs";
import {
  dragInPage,
  DRAG_MS,
  iconAndDragFigures,
  iconFigures,
  prepareBigDesk,
  storeDocuments,
} from "./bigDesk.mjs";

const W = 1920;
const H = 1080;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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
  const drag = await evaluate(dragInPage, DRAG_MS);
  const row = {
    engine: name,
    firstPaintMs: Math.round(start.drawn - start.arrived),
    ...iconAndDragFigures(icons, start.drawn, drag),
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

const { prepared, layout } = prepareBigDesk();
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
      await writeDoc(host, "settings", { welcomed: true });
      await run(host);
    } finally {
      await host.stop();
    }
  }
  // The product takes no commands from outside its windows: its layout is
  // the stored document it starts with.
  storeDocuments(prepared, layout);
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
