import { test, after, before } from "node:test";
import assert from "node:assert/strict";
import { startHost } from "./support/host.mjs";
import { launchChromium, openPage } from "./support/browser.mjs";

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

for (const [lang, expected] of [
  ["sv_SE.UTF-8", "sv"],
  ["sv_FI.UTF-8", "sv"],
  ["C", "en"],
  ["de_DE.UTF-8", "en"],
]) {
  test(`the desk page learns os_locale ${expected} with LANG=${lang}`, async () => {
    const host = await startHost({ env: { LANG: lang } });
    try {
      const page = await openPage(browser, host, "/desk", "desk-0");
      const desk = page.locator("main.desk");
      await desk.waitFor();
      await page.waitForFunction(
        (want) => document.documentElement.lang === want,
        expected,
        { timeout: 15000 },
      );
      assert.equal(await desk.getAttribute("data-label"), "desk-0");
      // The label and token were taken from the address and removed from it.
      assert.equal(new URL(page.url()).search, "");
      await page.close();
    } finally {
      await host.stop();
    }
  });
}
