// The settings page's update area as the updater's tests drive it, and the
// restart that a finished update ends in.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { openPage } from "./browser.mjs";
import { waitFor } from "./host.mjs";

/** The settings page's about tab; resolves with the page. */
export async function aboutTab(browser, host) {
  const page = await openPage(browser, host, "/settings", "settings");
  await page.locator('[data-tab="about"]').click();
  await page.locator(".update").waitFor();
  return page;
}

/** Waits until the update area's status is one of `wanted`; answers it. */
export async function settledStatus(page, wanted) {
  await page.waitForFunction(
    (states) =>
      states.includes(document.querySelector(".update")?.dataset.status),
    wanted,
    { timeout: 60000 },
  );
  return page.locator(".update").getAttribute("data-status");
}

/**
 * Resolves once the host's process has started again (the same process,
 * a new bridge token than `before`): its new bridge, or null when it never did.
 */
export async function restartedBridge(host, before) {
  const bridgeFile = join(host.runtimeDir, "corvastel-bridge.json");
  let bridge = null;
  const done = await waitFor(
    () => {
      try {
        bridge = JSON.parse(readFileSync(bridgeFile, "utf8"));
        return bridge.pid === host.child.pid && bridge.token !== before;
      } catch {
        return false;
      }
    },
    { tries: 1200 },
  );
  return done ? bridge : null;
}
