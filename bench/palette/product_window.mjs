// The search palette over the big desktop (2,000 desktop items, 10 group
// fences, 10 portals of 40 files) in the product's own desk window (the
// probe build), as a user types into it. Each keystroke's text reaches the
// input at the start of a frame; it is timed until the next frame starts,
// which the engine begins only once the frame showing the new results has
// been drawn (`key`), and until the page's own work for that frame (script,
// style, layout and paint) is done (`work`). The typing is done by script
// in the page, one key every 150 ms, about a quick typist's pace, so every
// window gets the same input whatever its automation does; the web
// process's CPU time per keystroke (all its threads) is read around it.
// Each key goes through the engine's editing commands, as a key pressed in
// the field does (a letter inserted, Backspace deleting the last one); with
// `value` as the second argument the script sets the field's whole text
// instead, which the engine handles much more slowly than a key (see the
// notes in bench/README.md).
// Each run starts the product afresh. Prints one line per run and the
// medians of the runs; gates nothing. Target: p95 of `key` under 50 ms.
//   xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- \
//     node bench/palette/product_window.mjs [runs]
import { rmSync } from "node:fs";
import { startProbe } from "../../tests/e2e/support/probe.mjs";
import { waitFor } from "../../tests/e2e/support/host.mjs";
import { nameOf, tree } from "../desk_memory/pss.mjs";
import {
  cpuMs,
  median,
  percentile,
  prepareBigDesk,
  runAndReport,
  storeDocuments,
} from "../desk_page/bigDesk.mjs";

const RUNS = Number(process.argv[2] ?? 3);
const SET_VALUE = process.argv[3] === "value";
const KEY_GAP_MS = 150;

// What is typed: words that match many items, few and none, each typed
// letter by letter and taken back letter by letter.
const WORDS = [
  "item 12",
  "file 3",
  "portal",
  "zzz",
  "item 0001",
  "pdf",
  "group 4",
];
const QUERIES = WORDS.flatMap((word) => {
  const typed = [...word].map((_, i) => word.slice(0, i + 1));
  return [...typed, ...typed.slice(0, -1).reverse(), ""];
});

const call = (fn, ...args) =>
  `return await (${fn.toString()})(...${JSON.stringify(args)});`;

// In the page: opens the palette as Ctrl+Space does, and answers once its
// input is there and its opening has settled.
function openPalette() {
  window.dispatchEvent(
    new KeyboardEvent("keydown", {
      key: " ",
      code: "Space",
      ctrlKey: true,
      bubbles: true,
      cancelable: true,
    }),
  );
  // The field is in the palette's own frame (or, in builds before it had
  // one, in the page).
  const field = () =>
    document
      .querySelector(".palette .field")
      ?.contentDocument?.querySelector("input") ??
    document.querySelector(".palette input");
  return new Promise((resolve) => {
    const look = () =>
      field()
        ? setTimeout(() => resolve(true), 500)
        : requestAnimationFrame(look);
    look();
  });
}

// In the page: types the queries into the palette, one every `gap` ms, and
// answers the times of each (`key` and `work`, in ms) and the rows shown last.
// Each query differs from the one before by one letter at the end.
function typeQueries(queries, gap, setValue) {
  const input =
    document
      .querySelector(".palette .field")
      ?.contentDocument?.querySelector("input") ??
    document.querySelector(".palette input");
  // The editing commands act on the document that holds the field.
  const editing = input.ownerDocument;
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  return (async () => {
    const key = [];
    const work = [];
    for (const query of queries) {
      await sleep(gap);
      // Resumed in a frame's callback, so the text is drawn in this frame.
      await frame();
      const start = performance.now();
      if (setValue) {
        input.value = query;
        input.dispatchEvent(new Event("input", { bubbles: true }));
      } else if (query.length > input.value.length) {
        editing.execCommand("insertText", false, query.slice(-1));
      } else {
        editing.execCommand("delete");
      }
      if (input.value !== query) throw new Error(`typed "${input.value}"`);
      const done = new Promise((resolve) => {
        const afterPaint = new MessageChannel();
        afterPaint.port1.onmessage = () => resolve(performance.now() - start);
        afterPaint.port2.postMessage(null);
      });
      await frame();
      key.push(performance.now() - start);
      work.push(await done);
    }
    return {
      key,
      work,
      rows: document.querySelectorAll(".palette .row").length,
    };
  })();
}

async function oneRun() {
  const { prepared, layout } = prepareBigDesk();
  storeDocuments(prepared, layout);
  const probe = await startProbe({ home: prepared.home, env: prepared.env });
  try {
    const drawn = await waitFor(
      async () => {
        try {
          return await probe.run(
            "desk-0",
            `return performance.getEntriesByName("desk-drawn").length > 0`,
          );
        } catch {
          return false; // the window or its page is not there yet
        }
      },
      { tries: 1200, delay: 50 },
    );
    if (!drawn) throw new Error("the desk was never drawn with its items");
    await new Promise((resolve) => setTimeout(resolve, 3000)); // icons settle
    await probe.run("desk-0", call(openPalette));
    const web = tree(probe.child.pid).find((pid) =>
      nameOf(pid).startsWith("WebKitWebProces"),
    );
    const cpuBefore = cpuMs(web);
    const typed = await probe.run(
      "desk-0",
      call(typeQueries, QUERIES, KEY_GAP_MS, SET_VALUE),
    );
    const webCpuPerKeyMs = (cpuMs(web) - cpuBefore) / typed.key.length;
    return {
      keys: typed.key.length,
      keyP50Ms: +median(typed.key).toFixed(1),
      keyP95Ms: +percentile(typed.key, 95).toFixed(1),
      keyMaxMs: +Math.max(...typed.key).toFixed(1),
      workP50Ms: +median(typed.work).toFixed(1),
      workP95Ms: +percentile(typed.work, 95).toFixed(1),
      webCpuPerKeyMs: +webCpuPerKeyMs.toFixed(1),
    };
  } finally {
    await probe.stop();
    rmSync(prepared.home, { recursive: true, force: true });
  }
}

await runAndReport(oneRun, RUNS, [
  "keyP50Ms",
  "keyP95Ms",
  "keyMaxMs",
  "workP50Ms",
  "workP95Ms",
  "webCpuPerKeyMs",
]);
