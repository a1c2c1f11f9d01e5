// Round trip of a trivial command from a page in Chromium through the bridge,
// against a bare libsoup echo server measured in the same run.
// Usage (after a build, on a display): node bench/bridge_roundtrip/run.mjs [calls]
import { spawn } from "node:child_process";
import { once } from "node:events";
import { join } from "node:path";
import { ROOT, startHost } from "../../tests/e2e/support/host.mjs";
import { launchChromium, openPage } from "../../tests/e2e/support/browser.mjs";

const CALLS = Number(process.argv[2] ?? 2000);
const WARMUP = 200;

function summary(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) =>
    sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  const mean = sorted.reduce((s, v) => s + v, 0) / sorted.length;
  return {
    mean: mean.toFixed(3),
    p50: at(0.5).toFixed(3),
    p95: at(0.95).toFixed(3),
  };
}

// Runs inside the page: sequential POSTs, each timed.
async function measure(page, path, headers, calls, warmup) {
  return page.evaluate(
    async ({ path, headers, calls, warmup }) => {
      const times = [];
      for (let i = 0; i < calls + warmup; i++) {
        const t0 = performance.now();
        const res = await fetch(path, { method: "POST", headers, body: "{}" });
        await res.json();
        if (i >= warmup) times.push(performance.now() - t0);
      }
      return times;
    },
    { path, headers, calls, warmup },
  );
}

const browser = await launchChromium();
const echo = spawn(join(ROOT, "out", "bridge_roundtrip_bench"), [], {
  stdio: ["ignore", "pipe", "inherit"],
});
const [portLine] = await once(echo.stdout, "data");
const echoPort = Number(String(portLine).trim());
const host = await startHost({ env: { LANG: "C" } });
try {
  const echoPage = await browser.newPage();
  await echoPage.goto(`http://127.0.0.1:${echoPort}/`);
  const bare = await measure(
    echoPage,
    "/echo",
    { "Content-Type": "application/json" },
    CALLS,
    WARMUP,
  );

  const deskPage = await openPage(browser, host, "/desk", "desk-0");
  await deskPage.locator("main.desk").waitFor();
  const headers = {
    "Content-Type": "application/json",
    "X-Corvastel-Token": host.bridge.token,
    "X-Corvastel-Label": "desk-0",
  };
  const bridge = await measure(
    deskPage,
    "/ipc/os_locale",
    headers,
    CALLS,
    WARMUP,
  );

  console.log(
    `calls: ${CALLS} (after ${WARMUP} warm-up calls), milliseconds per round trip`,
  );
  console.log("bare libsoup echo:", summary(bare));
  console.log("bridge os_locale: ", summary(bridge));
} finally {
  await host.stop();
  echo.kill("SIGTERM");
  await browser.close();
}
