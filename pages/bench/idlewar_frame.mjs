// Times one frame of the idle war's renderer (a boss fight on wave 50, the
// expanded scene's size) in Chromium and, under a display, in WebKitGTK.
// Target: under 4 ms.
//
//   xvfb-run -a node pages/bench/idlewar_frame.mjs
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
    `${engine}: one frame ${r.mean.toFixed(2)} ms on average, 95th percentile ${r.p95.toFixed(2)} ms`,
  );

const { launchChromium } = await import("../../tests/e2e/support/browser.mjs");
const browser = await launchChromium();
const page = await browser.newPage();
show("Chromium", await page.evaluate(new Function(script)));
await browser.close();

if (process.env.DISPLAY) {
  const { startWebKit } = await import("../../tests/e2e/support/webkit.mjs");
  const { startPageServer } = await import("../../tests/e2e/support/vitePage.mjs");
  const server = await startPageServer();
  const webkit = await startWebKit();
  try {
    await webkit.browser.goto(`${server.origin}/src/games/idlewar/harness.html`);
    show("WebKitGTK", await webkit.browser.evaluate(new Function(script)));
  } finally {
    await webkit.stop();
    await server.close();
  }
} else {
  console.log("WebKitGTK: skipped (no display)");
}
