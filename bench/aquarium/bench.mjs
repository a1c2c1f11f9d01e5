// Benchmark of the aquarium game (not a test): a 7-day catch-up and one frame of a
// full tank (26 fish) in a fence-sized canvas, in Chromium and, when the probe build
// of the product and a display are there, in WebKitGTK.
// Run after a build: node bench/aquarium/bench.mjs (WebKitGTK needs xvfb-run -a).
import { existsSync } from "node:fs";
import { availableParallelism, loadavg } from "node:os";
import { join } from "node:path";
import { launchChromium } from "../../tests/e2e/support/browser.mjs";
import { PROBE_EXE } from "../../tests/e2e/support/host.mjs";
import { PAGES, loadVite } from "../support/pagesVite.mjs";


async function bundle() {
  const { build } = await loadVite();
  const result = await build({
    root: PAGES,
    configFile: false,
    logLevel: "error",
    build: {
      write: false,
      minify: true,
      lib: {
        entry: join(PAGES, "src/games/aquarium/benchEntry.ts"),
        formats: ["iife"],
        name: "aquariumBenchBundle",
      },
    },
  });
  const output = (Array.isArray(result) ? result[0] : result).output;
  return output.find((chunk) => chunk.type === "chunk").code;
}

const BENCH = `
  const cpuBefore = aquariumBench.cpuLoop();
  const catchUp = aquariumBench.catchUp();
  const frame = aquariumBench.frames();
  const cpuAfter = aquariumBench.cpuLoop();
  return { catchUp, frame, cpuBefore, cpuAfter };
`;

const ms = (value) => `${value.toFixed(1)} ms`;

// The machine is often shared: the plain loop's median against its best run says how
// much slower everything ran than on a quiet core.
function report(engine, { catchUp, frame, cpuBefore, cpuAfter }) {
  const slowdown = (cpu) => (cpu.median / cpu.best).toFixed(1);
  console.log(
    `${engine}: 7-day catch-up ${ms(catchUp.cold)} first, ${ms(catchUp.warm)} after ` +
      `(newborn tank ${ms(catchUp.newborn)}; target < 50); frame of 26 fish ` +
      `${frame.mean.toFixed(2)} ms mean, ${frame.median.toFixed(2)} ms median, ` +
      `${frame.p95.toFixed(2)} ms p95, ${frame.best.toFixed(2)} ms in the best 30 ` +
      `(target < 4); plain loop ${ms(cpuBefore.median)} / ` +
      `${ms(cpuAfter.median)} against ${ms(Math.min(cpuBefore.best, cpuAfter.best))} at best ` +
      `(slow-down ${slowdown(cpuBefore)}x before, ${slowdown(cpuAfter)}x after)`,
  );
}

const code = await bundle();
console.log(
  `load average ${loadavg()
    .map((l) => l.toFixed(1))
    .join(" ")} on ${availableParallelism()} cores`,
);

const browser = await launchChromium();
const page = await browser.newPage({ viewport: { width: 800, height: 600 } });
await page.setContent("<!doctype html><body></body>");
await page.addScriptTag({ content: code });
report("Chromium", await page.evaluate(`(() => {${BENCH}})()`));
await browser.close();

if (existsSync(PROBE_EXE) && process.env.DISPLAY) {
  const { startProbe } = await import("../../tests/e2e/support/probe.mjs");
  const probe = await startProbe();
  try {
    await probe.pageReady("desk-0", "body");
    report("WebKitGTK", await probe.run("desk-0", `${code}\n${BENCH}`));
  } finally {
    await probe.stop();
  }
} else {
  console.log(
    "WebKitGTK: skipped (needs the probe build in out/ and a display)",
  );
}
