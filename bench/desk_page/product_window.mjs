// The desk page with the big desktop in the product's own desk window (the
// probe build: the product plus a hook that runs script in its pages), as
// users see it: the host, its web view settings and its drawing mode. Each
// run starts the product afresh and measures
// - the first frame with tiles: from the host's start, from the page's
//   navigation start (right after the window and its view are made) and
//   from the desktop listing's arrival in the page (split into making the
//   elements and drawing them), and when the listing arrived; and the CPU
//   time all threads of the web process had used by then (its start
//   included), which the machine's load inflates less than the wall time;
// - the time until every visible icon has loaded, and the icon requests;
// - a fence dragged for 2 s by script in the page: the intervals between
//   its frames (whole refresh periods at best), the time the page takes to
//   make each frame, and the web process's CPU time per frame;
// - the PSS of the host and its web processes after the drag, and their
//   private memory, which other programs on the machine do not change.
// A plain CPU loop timed before and after, against the same loop on an idle
// machine, gives the machine's slow-down factor.
// Prints one line per run and the medians; gates nothing.
//   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
//     node bench/desk_page/product_window.mjs [runs]
import { rmSync } from "node:fs";
import { startProbe } from "../../tests/e2e/support/probe.mjs";
import { waitFor } from "../../tests/e2e/support/host.mjs";
import { nameOf, privateKiB, pssKiB, tree } from "../desk_memory/pss.mjs";
import {
  cpuMs,
  dragInPage,
  DRAG_MS,
  iconAndDragFigures,
  iconFigures,
  prepareBigDesk,
  runAndReport,
  storeDocuments,
} from "./bigDesk.mjs";

const RUNS = Number(process.argv[2] ?? 3);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// In the page: the start-up marks, in the page's clock and the epoch.
const MARKS = `
  const at = (name) => performance.getEntriesByName(name)[0]?.startTime ?? null;
  return {
    origin: performance.timeOrigin,
    listed: at("desk-listed"),
    built: at("desk-built"),
    drawn: at("desk-drawn"),
  };`;

const call = (fn, ...args) =>
  `return await (${fn.toString()})(...${JSON.stringify(args)});`;

// PSS, or private memory, in MB by process name.
function memoryByProcess(root, measure) {
  const byName = {};
  for (const pid of tree(root)) {
    const name = nameOf(pid);
    byName[name] = (byName[name] ?? 0) + measure(pid) / 1024;
  }
  return byName;
}

async function oneRun() {
  const { prepared, layout } = prepareBigDesk();
  storeDocuments(prepared, layout);
  const started = Date.now();
  const probe = await startProbe({ home: prepared.home, env: prepared.env });
  try {
    let marks;
    const drawn = await waitFor(
      async () => {
        try {
          marks = await probe.run("desk-0", MARKS);
        } catch {
          return false; // the window or its page is not there yet
        }
        return marks.drawn !== null;
      },
      { tries: 1200, delay: 50 },
    );
    if (!drawn) throw new Error("the desk was never drawn with its items");
    const frameAt = marks.origin + marks.drawn;
    // Read at once: the web process has done little else since its frame.
    const web = tree(probe.child.pid).find((pid) =>
      nameOf(pid).startsWith("WebKitWebProces"),
    );
    const webCpuAtFrameMs = cpuMs(web);
    let icons;
    await waitFor(
      async () => (icons = await probe.run("desk-0", call(iconFigures))).done,
      { tries: 600, delay: 50 },
    );
    await sleep(1500); // the page settles before the drag
    const cpuBeforeDrag = cpuMs(web);
    const drag = await probe.run("desk-0", call(dragInPage, DRAG_MS));
    // All threads of the web process, per frame: what making a frame cost
    // whatever share of the machine the process got.
    const dragCpuPerFrameMs = +(
      (cpuMs(web) - cpuBeforeDrag) /
      (drag.intervals.length + 1)
    ).toFixed(1);
    await sleep(1000);
    const pss = memoryByProcess(probe.child.pid, pssKiB);
    const own = memoryByProcess(probe.child.pid, privateKiB);
    const sum = (byName) => Object.values(byName).reduce((a, b) => a + b, 0);
    const rounded = (byName) =>
      Object.fromEntries(
        Object.entries(byName).map(([k, v]) => [k, +v.toFixed(1)]),
      );
    return {
      fromHostStartMs: Math.round(frameAt - started),
      fromNavigationMs: Math.round(marks.drawn),
      fromListingMs: Math.round(marks.drawn - marks.listed),
      listingAtMs: Math.round(marks.listed),
      buildMs: Math.round(marks.built - marks.listed),
      webCpuAtFrameMs,
      ...iconAndDragFigures(icons, marks.drawn, drag),
      dragCpuPerFrameMs,
      pssMB: +sum(pss).toFixed(1),
      privateMB: +sum(own).toFixed(1),
      pssByProcess: rounded(pss),
      privateByProcess: rounded(own),
    };
  } finally {
    await probe.stop();
    rmSync(prepared.home, { recursive: true, force: true });
  }
}

const keys = [
  "fromHostStartMs",
  "fromNavigationMs",
  "fromListingMs",
  "listingAtMs",
  "buildMs",
  "webCpuAtFrameMs",
  "iconsLoadedMs",
  "dragP50Ms",
  "dragP95Ms",
  "dragWorkP50Ms",
  "dragWorkP95Ms",
  "dragCpuPerFrameMs",
  "pssMB",
  "privateMB",
];
await runAndReport(oneRun, RUNS, keys);
