// Debian's Chromium driven by playwright-core, with the flags this machine needs.
import { createRequire } from "node:module";
import { join } from "node:path";
import { ROOT } from "./host.mjs";

const require = createRequire(join(ROOT, "pages", "package.json"));
const { chromium } = require("playwright-core");

export async function launchChromium() {
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-background-networking",
      "--disable-component-update",
      "--no-first-run",
      "--disable-sync",
    ],
  });
}

/**
 * Opens a route of the host as the given window, the way a test browser does;
 * `prepare(page)` runs before the page is loaded (its size, scripts, clock).
 */
export async function openPage(browser, host, route, label, prepare) {
  const page = await browser.newPage();
  await prepare?.(page);
  const query = new URLSearchParams({ label, token: host.bridge.token });
  await page.goto(`${host.origin}${route}?${query}`);
  return page;
}
