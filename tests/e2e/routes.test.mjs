import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startHost } from "./support/host.mjs";
import { launchChromium, openPage } from "./support/browser.mjs";

let browser;
let host;
before(async () => {
  browser = await launchChromium();
  host = await startHost({ env: { LANG: "C" } });
});
after(async () => {
  await host?.stop();
  await browser?.close();
});

test("every route is answered with the index document and its router", async (t) => {
  for (const [route, heading] of [
    ["/dev/aquarium", "404"],
    ["/no/such/page", "404"],
    ["/", null],
    ["/settings", null],
  ]) {
    await t.test(route, async () => {
      const page = await openPage(browser, host, route, "desk-0");
      await page.waitForFunction(
        () => document.querySelector("#app")?.childElementCount !== 0,
      );
      const h1 = page.locator("h1");
      if (route === "/settings") {
        // The settings page titles its window itself.
        await page.locator(".settings .content h1").waitFor();
        assert.match(
          await page.evaluate(() => document.title),
          / · Corvastel$/,
        );
        await page.close();
        return;
      }
      if (heading) {
        assert.equal(await h1.textContent(), heading);
        assert.equal(await page.locator("p").textContent(), "Not Found");
      } else {
        assert.equal(await h1.count(), 0);
      }
      assert.equal(await page.evaluate(() => document.title), "Corvastel");
      await page.close();
    });
  }
});

test("page assets load with the cookie that the first page load set", async () => {
  const page = await browser.newPage();
  const failed = [];
  page.on("requestfailed", (r) => failed.push(r.url()));
  page.on(
    "response",
    (r) => r.status() >= 400 && failed.push(`${r.status()} ${r.url()}`),
  );
  const query = new URLSearchParams({
    label: "desk-0",
    token: host.bridge.token,
  });
  await page.goto(`${host.origin}/desk?${query}`);
  await page.waitForFunction(() => document.documentElement.lang === "en");
  assert.deepEqual(failed, []);
  await page.close();
});
