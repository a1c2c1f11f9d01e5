// A page's own test page (a harness.html of the pages project), served by Vite
// and opened in Chromium for the tests of one file; screenshots are kept only
// when a folder is named.
import { after, before } from "node:test";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { launchChromium } from "./browser.mjs";
import { startPageServer } from "./vitePage.mjs";

/**
 * Registers the file's before and after hooks; `open` gives a new tab on the
 * harness once it says it is ready, with the page errors it raises.
 */
export function harnessPages({ path, viewport, shots }) {
  let server;
  let browser;
  before(async () => {
    server = await startPageServer();
    browser = await launchChromium();
    if (shots) mkdirSync(shots, { recursive: true });
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });
  return {
    async open(size = viewport) {
      const page = await browser.newPage({ viewport: size });
      const problems = [];
      page.on("pageerror", (error) => problems.push(error.message));
      await page.goto(`${server.origin}/${path}`);
      await page.waitForSelector("body[data-ready]", { timeout: 120_000 });
      return { page, problems };
    },
    async shot(page, name) {
      if (shots) await page.screenshot({ path: join(shots, `${name}.png`) });
    },
  };
}
