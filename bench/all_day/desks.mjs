// The desks and the measuring of the all-day benchmark (see measure.mjs).
import { execFileSync, spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { startDisplay, x } from "../../tests/e2e/support/display.mjs";
import { prepareHome, fence } from "../../tests/e2e/support/desk.mjs";
import { X_CLIENT } from "../../tests/e2e/support/xserver.mjs";
import { nameOf, pssKiB, tree } from "../desk_memory/pss.mjs";
import { prepareBigDesk } from "../desk_page/bigDesk.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const TICKS = Number(
  execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }),
);

// Two of a process's /proc stat fields (counted from its state, 0) summed, in ms.
function statMs(pid, first) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    return ((Number(fields[first]) + Number(fields[first + 1])) * 1000) / TICKS;
  } catch {
    return NaN;
  }
}

/** CPU time (user + system) a process has used so far, in ms. */
export const cpuMs = (pid) => statMs(pid, 11);

/**
 * CPU time (user + system) of the children a process has waited for, in ms:
 * the host's short-lived helpers (pictures drawn apart, the watchdog's
 * launcher); the page processes live on.
 */
export const reapedChildrenMs = (pid) => statMs(pid, 13);

const short = (name) =>
  name.startsWith("WebKitWebProces")
    ? "web"
    : name.startsWith("WebKitNetworkPr")
      ? "network"
      : name.startsWith("corvastel")
        ? "host"
        : name;

/** The product's processes by short name. */
export function processes(root) {
  const out = {};
  for (const pid of tree(root)) {
    const name = short(nameOf(pid));
    (out[name] ??= []).push(pid);
  }
  return out;
}

function sumBy(byName, measure) {
  return Object.fromEntries(
    Object.entries(byName).map(([name, pids]) => [
      name,
      pids.reduce((sum, pid) => sum + measure(pid), 0),
    ]),
  );
}

export const round1 = (v) => Math.round(v * 10) / 10;

/** CPU per process over MEASURE_MS, in ms per second, and the total's share of one core. */
export async function cpuRow(root, ms) {
  const byName = processes(root);
  const before = sumBy(byName, cpuMs);
  const t0 = performance.now();
  await sleep(ms);
  const after = sumBy(byName, cpuMs);
  const seconds = (performance.now() - t0) / 1000;
  const perSecond = Object.fromEntries(
    Object.keys(before).map((k) => [
      k,
      round1((after[k] - before[k]) / seconds),
    ]),
  );
  const total = Object.values(perSecond).reduce((a, b) => a + b, 0);
  return { cpuMsPerS: perSecond, cpuPercent: round1(total / 10) };
}

export function pssRow(root) {
  const byName = sumBy(processes(root), pssKiB);
  const mb = Object.fromEntries(
    Object.entries(byName).map(([k, v]) => [k, round1(v / 1024)]),
  );
  return {
    pssMB: mb,
    pssTotalMB: round1(Object.values(mb).reduce((a, b) => a + b, 0)),
  };
}

const aquarium = (fields = {}) =>
  fence("aq1", {
    kind: "widget",
    widget: "aquarium",
    title: "Aquarium",
    x: 80,
    y: 80,
    w: 420,
    h: 280,
    ...fields,
  });
const idleWar = () =>
  fence("war1", {
    kind: "widget",
    widget: "idlewar",
    title: "War",
    x: 80,
    y: 80,
    w: 420,
    h: 240,
  });

function smallDesk(fences) {
  const names = Array.from({ length: 12 }, (_, i) => `file ${i}.txt`);
  const prepared = prepareHome(names);
  return { prepared, layout: { version: 1, hidden: false, loose: {}, fences } };
}

function bigDeskWith(fences) {
  const names = Array.from(
    { length: 2000 },
    (_, i) => `item ${String(i).padStart(4, "0")}.txt`,
  );
  const prepared = prepareHome(names);
  return { prepared, layout: { version: 1, hidden: false, loose: {}, fences } };
}

/** A window of another program over the whole screen, as a maximised one lies over the desk. */
export function coverScreen(display) {
  return spawn(X_CLIENT, ["normal", "0", "0", "1920", "1080"], {
    env: { ...process.env, DISPLAY: display },
    stdio: "ignore",
  });
}

export const ROWS = {
  "idle desk": { desk: () => smallDesk([]), measure: "cpu" },
  aquarium: { desk: () => smallDesk([aquarium()]), measure: "cpu" },
  "idle war": { desk: () => smallDesk([idleWar()]), measure: "cpu" },
  "covered aquarium": {
    desk: () => smallDesk([aquarium()]),
    measure: "cpu",
    covered: true,
  },
  "2,000 files + aquarium": {
    desk: () => bigDeskWith([aquarium({ x: 1400, y: 700 })]),
    measure: "cpu+pss",
  },
  "2,000-item desk": { desk: () => prepareBigDesk(), measure: "start+pss" },
};

export async function desktop() {
  const screen = await startDisplay({ windowManager: true, size: "1920x1080" });
  // A loaded machine may leave the first try unanswered; the desk draws the
  // picture only once it is published.
  for (let i = 0; i < 10; i++) {
    x(screen.display, "hsetroot", [
      "-add",
      "#1d3b5a",
      "-add",
      "#4f7fa6",
      "-gradient",
      "30",
    ]);
    if (
      x(screen.display, "xprop", ["-root", "_XROOTPMAP_ID"])?.includes("pixmap")
    )
      break;
    await sleep(500);
  }
  return screen;
}
