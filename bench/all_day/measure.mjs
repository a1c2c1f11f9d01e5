// What the product costs all day, the product alone on a virtual desktop
// (Xvfb 1920 × 1080, openbox, a desktop picture published by hsetroot, no
// compositor and no GPU, so the desk is drawn directly), a fresh product
// per row:
// - CPU per process (host, web process, network process) in ms per second
//   and as a share of one core, over 20 s after a 20 s settle: an idle desk
//   of 12 files, one compact aquarium, one compact idle war, and the
//   aquarium on a desk that lies under another program's window covering it;
// - PSS per process (smaps_rollup) of the 2,000-item desk with 20 fences,
//   and of 2,000 files with one compact aquarium;
// - exec → the first full frame of the 2,000-item desk (the page's own
//   first-paint mark, read through the probe build, the product with a hook
//   that runs script in its pages).
// Prints one JSON line per row and run, then the medians; gates nothing.
// A CPU row also gives loopMs: the CPU time of a fixed loop in this process
// just before and after the measuring (their mean). A virtual machine's
// cores can run at half speed or less for a while, with no load and no steal
// time inside it: compare CPU rows only where their loopMs agree.
//   dbus-run-session -- node bench/all_day/measure.mjs [runs] [row ...]
// ALL_DAY_EXE and ALL_DAY_PROBE_EXE pick other builds of the product and of
// the probe build (with the picture helper, corvastel-picture, beside each).
import { rmSync } from "node:fs";
import { loadavg } from "node:os";
import {
  PRODUCT_EXE,
  startHost,
  waitFor,
} from "../../tests/e2e/support/host.mjs";
import { startProbe } from "../../tests/e2e/support/probe.mjs";
import { median, storeDocuments } from "../desk_page/bigDesk.mjs";
import {
  coverScreen,
  cpuMs,
  cpuRow,
  desktop,
  pssRow,
  reapedChildrenMs,
  round1,
  ROWS,
} from "./desks.mjs";

const args = process.argv.slice(2);
const RUNS = Number(args.find((a) => /^\d+$/.test(a)) ?? 3);
const SETTLE_MS = Number(process.env.ALL_DAY_SETTLE_MS ?? 20_000);
const MEASURE_MS = Number(process.env.ALL_DAY_MEASURE_MS ?? 20_000);
const EXE = process.env.ALL_DAY_EXE ?? PRODUCT_EXE;
const PROBE = process.env.ALL_DAY_PROBE_EXE;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The first full frame as the page marks it, from the product's exec.
const MARKS = `
  const at = (name) => performance.getEntriesByName(name)[0]?.startTime ?? null;
  return { origin: performance.timeOrigin, drawn: at("desk-drawn"), listed: at("desk-listed") };`;

// A fixed piece of integer work, and the CPU time it took.
function machineLoopMs() {
  const start = process.cpuUsage();
  let x = 1;
  for (let i = 0; i < 10_000_000; i++)
    x = (x * 1103515245 + 12345) % 2147483648;
  const used = process.cpuUsage(start);
  if (x < 0) console.log(x);
  return (used.user + used.system) / 1000;
}

async function oneRow(name) {
  const row = ROWS[name];
  const screen = await desktop();
  const { prepared, layout } = row.desk();
  storeDocuments(prepared, layout);
  const env = { ...prepared.env, DISPLAY: screen.display };
  const result = { row: name, load: loadavg().map((l) => round1(l)) };
  let cover;
  let host;
  try {
    if (row.measure.startsWith("start")) {
      const started = Date.now();
      host = await startProbe({ exe: PROBE, home: prepared.home, env });
      let marks;
      const drawn = await waitFor(
        async () => {
          try {
            marks = await host.run("desk-0", MARKS);
          } catch {
            return false;
          }
          return marks.drawn !== null;
        },
        { tries: 1200, delay: 20 },
      );
      if (!drawn) throw new Error("the desk was never drawn with its items");
      result.firstFrameMs = Math.round(marks.origin + marks.drawn - started);
      result.navigationMs = Math.round(marks.origin - started);
      result.listedMs = Math.round(marks.listed);
      result.frameAfterListingMs = Math.round(marks.drawn - marks.listed);
      // What the host and its short-lived children had spent by then.
      result.hostCpuAtFrameMs = Math.round(cpuMs(host.child.pid));
      result.childrenCpuAtFrameMs = Math.round(
        reapedChildrenMs(host.child.pid),
      );
      await sleep(SETTLE_MS);
      result.childrenCpuMs = Math.round(reapedChildrenMs(host.child.pid));
      Object.assign(result, pssRow(host.child.pid));
    } else {
      host = await startHost({ exe: EXE, home: prepared.home, env });
      if (row.covered) {
        await sleep(3000);
        cover = coverScreen(screen.display);
      }
      await sleep(SETTLE_MS);
      const loopBefore = machineLoopMs();
      Object.assign(result, await cpuRow(host.child.pid, MEASURE_MS));
      result.loopMs = round1((loopBefore + machineLoopMs()) / 2);
      if (row.measure.includes("pss"))
        Object.assign(result, pssRow(host.child.pid));
    }
  } finally {
    cover?.kill();
    await host?.stop();
    await screen.stop();
    rmSync(prepared.home, {
      recursive: true,
      force: true,
      maxRetries: 20,
      retryDelay: 100,
    });
  }
  return result;
}

const chosen = args.filter((a) => !/^\d+$/.test(a));
const names = chosen.length ? chosen : Object.keys(ROWS);
const results = {};
for (let run = 0; run < RUNS; run++) {
  for (const name of names) {
    const result = await oneRow(name);
    console.log(JSON.stringify(result));
    (results[name] ??= []).push(result);
  }
}
const figure = (rows, key) => {
  const values = rows.map((r) => r[key]).filter((v) => typeof v === "number");
  return values.length ? median(values) : undefined;
};
// Per process, the median of each process's own figure.
const perProcess = (rows, key) => {
  const names = [...new Set(rows.flatMap((r) => Object.keys(r[key] ?? {})))];
  return names
    .map((n) => `${n} ${median(rows.map((r) => r[key]?.[n] ?? 0))}`)
    .join(", ");
};
console.log(
  "\n| what | CPU, % of one core (ms/s per process) | PSS, MB (per process) | exec → first full frame, ms |",
);
console.log("| --- | --- | --- | --- |");
for (const [name, rows] of Object.entries(results)) {
  const cpu = figure(rows, "cpuPercent");
  const pss = figure(rows, "pssTotalMB");
  const frame = figure(rows, "firstFrameMs");
  const loads = rows.map((r) => r.load[0]);
  const loops = rows.map((r) => r.loopMs).filter((v) => v !== undefined);
  const speed = loops.length
    ? `, loop ${Math.min(...loops)}–${Math.max(...loops)} ms`
    : "";
  console.log(
    `| ${name} (${rows.length} runs, load ${Math.min(...loads)}–${Math.max(...loads)}${speed}) | ` +
      `${cpu === undefined ? "" : `${cpu} (${perProcess(rows, "cpuMsPerS")})`} | ` +
      `${pss === undefined ? "" : `${pss} (${perProcess(rows, "pssMB")})`} | ` +
      `${frame === undefined ? "" : `${frame} (${rows.map((r) => r.firstFrameMs).join(", ")})`} |`,
  );
}
