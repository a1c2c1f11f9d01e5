// Runs a benchmark entry of the pages in Chromium and, under a display, in
// WebKitGTK: the entry is bundled as one script that defines `name`, and
// `call` (script text such as "name.run(30)") gives the result to `show`.
import { PAGES as root, loadVite } from "./pagesVite.mjs";

/**
 * `entry` is relative to pages/; `page` is a page of the pages project
 * (relative to pages/) that WebKitGTK opens first, so that the script runs
 * on a page served like the others.
 */
export async function runInEngines({ entry, name, call, page, show }) {
  const { build } = await loadVite();
  const bundle = await build({
    root,
    configFile: false,
    logLevel: "error",
    // Vue as the pages are built: for production.
    define: { "process.env.NODE_ENV": JSON.stringify("production") },
    build: {
      write: false,
      minify: true,
      lib: { entry: `${root}/${entry}`, formats: ["iife"], name },
    },
  });
  const code = (Array.isArray(bundle) ? bundle[0] : bundle).output[0].code;
  const script = `${code}\nreturn ${call};`;

  const { launchChromium } = await import("../../tests/e2e/support/browser.mjs");
  const browser = await launchChromium();
  const chromium = await browser.newPage();
  show("Chromium", await chromium.evaluate(new Function(script)));
  await browser.close();

  if (!process.env.DISPLAY) {
    console.log("WebKitGTK: skipped (no display)");
    return;
  }
  const { startWebKit } = await import("../../tests/e2e/support/webkit.mjs");
  const { startPageServer } = await import("../../tests/e2e/support/vitePage.mjs");
  const server = await startPageServer();
  const webkit = await startWebKit();
  try {
    await webkit.browser.goto(`${server.origin}/${page}`);
    show("WebKitGTK", await webkit.browser.evaluate(new Function(script)));
  } finally {
    await webkit.stop();
    await server.close();
  }
}
