// Benchmark of the aquarium game (not a test): a 7-day catch-up and one frame of a
// full tank (26 fish) in a fence-sized canvas, in Chromium and, when the probe build
// of the product and a display are there, in WebKitGTK.
// Run after a build: node bench/aquarium/bench.mjs (WebKitGTK needs xvfb-run -a).
import { existsSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { launchChromium } from "../../tests/e2e/support/browser.mjs";
import { PROBE_EXE, ROOT } from "../../tests/e2e/support/host.mjs";

const PAGES = join(ROOT, "pages");
const load = (path) =>
  import(pathToFileURL(join(PAGES, "node_modules", path)).href);

async function bundle() {
  const { build } = await load("vite/dist/node/index.js");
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
  const catchUpMs = aquariumBench.catchUp();
  const frame = aquariumBench.frames();
  return { catchUpMs, frameMedianMs: frame.median, frameP95Ms: frame.p95 };
`;

function report(engine, result) {
  console.log(
    `${engine}: 7-day catch-up ${result.catchUpMs.toFixed(1)} ms (target < 50); ` +
      `frame of 26 fish ${result.frameMedianMs.toFixed(2)} ms median, ${result.frameP95Ms.toFixed(2)} ms p95 (target < 4)`,
  );
}

const code = await bundle();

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
