// Times one frame of the idle war's renderer (a boss fight on wave 50, the
// expanded scene's size) in Chromium and, under a display, in the product's
// WebKitGTK window. Target: under 4 ms.
//
//   xvfb-run -a node pages/bench/idlewar_frame.mjs   (after a build)
import { fileURLToPath } from "node:url";
import { build } from "vite";

const root = fileURLToPath(new URL("..", import.meta.url));
const bundle = await build({
  root,
  configFile: false,
  logLevel: "error",
  build: {
    write: false,
    minify: true,
    lib: {
      entry: `${root}/src/games/idlewar/benchFrame.ts`,
      formats: ["iife"],
      name: "idleWarBench",
    },
  },
});
const code = (Array.isArray(bundle) ? bundle[0] : bundle).output[0].code;
const script = `${code}\nreturn idleWarBench.run(1100, 360, 1, 600);`;
const show = (engine, r) =>
  console.log(
    `${engine}: one frame median ${r.median.toFixed(2)} ms, 95th percentile ${r.p95.toFixed(2)} ms`,
  );

const { launchChromium } = await import("../../tests/e2e/support/browser.mjs");
const browser = await launchChromium();
const page = await browser.newPage();
show("Chromium", await page.evaluate(new Function(script)));
await browser.close();

if (process.env.DISPLAY) {
  const { startProbe } = await import("../../tests/e2e/support/probe.mjs");
  const probe = await startProbe({ env: { LANG: "C" } });
  try {
    await probe.pageReady("desk-0", "body");
    show("WebKitGTK", await probe.run("desk-0", script));
  } finally {
    await probe.stop();
  }
} else {
  console.log("WebKitGTK: skipped (no display)");
}
