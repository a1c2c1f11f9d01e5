// The updater end to end: the real executable, a copy of it installed in a
// folder of the test's own, asks a loopback server for updates signed with
// keys made now. Only a correctly signed newer package replaces it; then the
// program restarts as the new version.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import {
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchChromium } from "./support/browser.mjs";
import { listen } from "./support/events.mjs";
import { E2E_EXE, startHost, waitFor } from "./support/host.mjs";
import { command, operation } from "./support/http.mjs";
import {
  NEXT_EXE,
  fileOf,
  installedCopy,
  makeKey,
  manifest,
  releaseComment,
  sha256,
  sign,
  startUpdateServer,
} from "./support/update_server.mjs";
import {
  aboutTab,
  restartedBridge,
  settledStatus,
} from "./support/update_page.mjs";

// What the update area says for each reason a check or an installation fails.
const SAYS = {
  unreachable: "Couldn't reach the update server.",
  "bad-answer": "The update server's answer wasn't a usable update.",
  "too-large":
    "The update is larger than an update may be, so it wasn't installed.",
  interrupted: "The download was interrupted. Try again later.",
  unverified: "The update couldn't be verified, so it wasn't installed.",
  "wrong-release":
    "The update isn't the version that was offered, or isn't newer than this one, so it wasn't installed.",
};

let browser;
let server;
let dir;
let maker;
let stranger;
let next;
before(async () => {
  browser = await launchChromium();
  server = await startUpdateServer();
  dir = mkdtempSync(join(tmpdir(), "corvastel-updater-"));
  maker = makeKey(dir, "maker");
  stranger = makeKey(dir, "stranger");
  next = readFileSync(NEXT_EXE);
});
after(async () => {
  await browser?.close();
  await server?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

/** The e2e executable copied into a folder of its own, started against the test's server. */
async function installedHost(maxBytes) {
  const { folder, exe, env, original } = installedCopy(
    dir,
    server,
    maker,
    maxBytes,
  );
  const host = await startHost({ exe, env: { LANG: "C", ...env } });
  // Pages may call as "settings" once the host has made that window.
  assert.equal((await command(host, "open_settings")).status, 200);
  return { host, exe, folder, original };
}

/** The server offers the correctly signed 0.2.0, sent as `packageMode` says; the about tab once it shows the offer. */
async function offered(host, packageMode) {
  Object.assign(server.state, {
    manifest: manifest("0.2.0", server.packageUrl, sign(dir, maker, NEXT_EXE)),
    package: next,
    packageMode,
  });
  const page = await aboutTab(browser, host);
  await page.getByRole("button", { name: "Check for updates" }).click();
  await settledStatus(page, ["available"]);
  return page;
}

const padded = (extra) => Buffer.concat([next, Buffer.alloc(extra, 0x55)]);

// Each case: what the server serves, and where the page's update area ends.
const CASES = [
  {
    name: "a package whose signature is of another file",
    serve: () => ({
      manifest: manifest("0.2.0", server.packageUrl, sign(dir, maker, E2E_EXE)),
      package: next,
    }),
    status: "error",
    reason: "unverified",
  },
  {
    name: "a package signed by another key",
    serve: () => ({
      manifest: manifest(
        "0.2.0",
        server.packageUrl,
        sign(dir, stranger, NEXT_EXE),
      ),
      package: next,
    }),
    status: "error",
    reason: "unverified",
  },
  {
    name: "a truncated package",
    serve: () => ({
      manifest: manifest(
        "0.2.0",
        server.packageUrl,
        sign(dir, maker, NEXT_EXE),
      ),
      package: next,
      packageMode: "truncated",
    }),
    status: "error",
    reason: "interrupted",
  },
  {
    name: "a manifest that is not JSON",
    serve: () => ({ manifest: "<html><body>Not Found</body></html>" }),
    status: "error",
    reason: "bad-answer",
  },
  {
    name: "a manifest the server does not have (404)",
    serve: () => ({ manifest: "missing" }),
    status: "error",
    reason: "bad-answer",
  },
  {
    name: "a manifest that never answers (the check's time-out)",
    serve: () => ({ manifest: "stall" }),
    status: "error",
    reason: "unreachable",
  },
  ...["whole", "chunked"].map((packageMode) => ({
    name: `a correctly signed package over the size limit (${packageMode === "whole" ? "announced" : "not announced"})`,
    serve: () => {
      const big = fileOf(dir, `big-${packageMode}`, padded(64 * 1024));
      return {
        manifest: manifest("0.2.0", server.packageUrl, sign(dir, maker, big)),
        package: readFileSync(big),
        packageMode,
      };
    },
    status: "error",
    reason: "too-large",
  })),
  // Rollbacks and packages signed as no release: each is correctly signed
  // by the maker, and none may replace the executable.
  {
    name: "the signed 0.1.0 offered as 9.9.9 (a rollback)",
    serve: () => ({
      manifest: manifest(
        "9.9.9",
        server.packageUrl,
        sign(dir, maker, E2E_EXE, releaseComment("0.1.0")),
      ),
      package: readFileSync(E2E_EXE),
    }),
    offered: "9.9.9",
    status: "error",
    reason: "wrong-release",
  },
  ...[
    ["signed as 0.1.0, this very version", "0.1.0"],
    ["signed as 0.3.0, not the offered 0.2.0", "0.3.0"],
  ].map(([what, signedAs]) => ({
    name: `a package ${what}`,
    serve: () => ({
      manifest: manifest(
        "0.2.0",
        server.packageUrl,
        sign(dir, maker, NEXT_EXE, releaseComment(signedAs)),
      ),
      package: next,
    }),
    status: "error",
    reason: "wrong-release",
  })),
  ...[
    ["for another platform", releaseComment("0.2.0", "linux-riscv64")],
    ["as no release at all", "corvastel update"],
  ].map(([what, comment]) => ({
    name: `a package signed ${what}`,
    serve: () => ({
      manifest: manifest(
        "0.2.0",
        server.packageUrl,
        sign(dir, maker, NEXT_EXE, comment),
      ),
      package: next,
    }),
    status: "error",
    reason: "wrong-release",
  })),
  ...["0.1.0", "0.0.9"].map((version) => ({
    name: `version ${version}, not newer than this one`,
    serve: () => ({
      manifest: manifest(
        version,
        server.packageUrl,
        sign(dir, maker, NEXT_EXE),
      ),
      package: next,
    }),
    status: "none",
  })),
];

test(
  "nothing but a correctly signed newer package changes the executable",
  { timeout: 300000 },
  async (t) => {
    const { host, exe, folder, original } = await installedHost(
      next.length + 4096,
    );
    // What a download that the program never finished (killed, power lost)
    // left beside the executable: the next download clears it away.
    writeFileSync(
      join(folder, ".corvastel-update-Kx9q2Z"),
      "part of a package",
    );
    try {
      for (const c of CASES) {
        await t.test(c.name, async () => {
          Object.assign(server.state, { packageMode: "whole" }, c.serve());
          const page = await aboutTab(browser, host);
          try {
            await page
              .getByRole("button", { name: "Check for updates" })
              .click();
            let status = await settledStatus(page, [
              "available",
              "none",
              "error",
            ]);
            if (status === "available") {
              await page
                .getByRole("button", {
                  name: `Install version ${c.offered ?? "0.2.0"}`,
                })
                .click();
              status = await settledStatus(page, ["error"]);
            }
            assert.equal(status, c.status);
            if (status === "error")
              assert.equal(
                (await page.locator(".update .dim").textContent()).trim(),
                SAYS[c.reason],
              );
            assert.equal(sha256(readFileSync(exe)), original);
            assert.deepEqual(readdirSync(folder), ["corvastel"]);
          } finally {
            await page.close();
          }
        });
      }
      // The process never restarted.
      assert.equal((await operation(host, "app", "version")).value, "0.1.0");
    } finally {
      server.state.manifest = "{}";
      await host.stop();
    }
  },
);

test(
  "a download that the program's exit cuts off leaves nothing beside the executable",
  { timeout: 120000 },
  async () => {
    const { host, exe, folder, original } = await installedHost(
      next.length + 4096,
    );
    let ended = false;
    try {
      const page = await offered(host, "stalled");
      await page.getByRole("button", { name: "Install version 0.2.0" }).click();
      // The download is under way once its file is beside the executable.
      assert.ok(
        await waitFor(() => readdirSync(folder).length > 1, { tries: 1200 }),
        "the download began",
      );
      assert.deepEqual(await host.stop(), { code: 0, signal: null });
      ended = true;
      assert.deepEqual(readdirSync(folder), ["corvastel"]);
      assert.equal(sha256(readFileSync(exe)), original);
    } finally {
      server.state.packageMode = "whole";
      if (!ended) await host.stop();
    }
  },
);

test(
  "a correctly signed newer version is offered, downloaded with progress, installed, and runs after the restart",
  { timeout: 300000 },
  async () => {
    const { host, exe, folder } = await installedHost(next.length + 4096);
    try {
      const page = await offered(host, "whole");
      const progress = await listen(host, "updater-download", "settings");
      // What the update area shows while it downloads, as the user sees it.
      await page.evaluate(() => {
        window.__shown = [];
        const area = document.querySelector(".update");
        new MutationObserver(() =>
          window.__shown.push(
            (area.querySelector(".progress") ?? area).textContent.trim(),
          ),
        ).observe(area, {
          subtree: true,
          childList: true,
          characterData: true,
        });
      });
      // Checks made meanwhile (the settings page's button pressed again and
      // again) answer the same offer, so the one the page holds stays valid.
      const rids = new Set();
      for (let i = 0; i < 12; i += 1) {
        const check = await operation(
          host,
          "updater",
          "check",
          { timeout: 30000 },
          { label: "settings" },
        );
        assert.equal(check.status, 200);
        rids.add(check.value.rid);
      }
      assert.equal(rids.size, 1, "every check answers the one kept offer");
      const before = host.bridge.token;
      await page.getByRole("button", { name: "Install version 0.2.0" }).click();

      // The same process starts again as the new executable, with a new bridge.
      const bridge = await restartedBridge(host, before);
      assert.ok(bridge, "the program restarted");
      const restarted = { bridge };
      assert.deepEqual(await operation(restarted, "app", "version"), {
        status: 200,
        value: "0.2.0",
      });
      assert.equal(sha256(readFileSync(exe)), sha256(next));
      assert.deepEqual(readdirSync(folder), ["corvastel"]);

      // The page heard the whole download before it restarted the program.
      const shown = await page.evaluate(() => window.__shown);
      const percents = shown
        .map((text) => /^Downloading the update… (\d+)%$/.exec(text)?.[1])
        .filter((p) => p !== undefined)
        .map(Number);
      assert.ok(percents.length > 1, `progress shown: ${shown.join(" | ")}`);
      assert.deepEqual(
        percents,
        [...percents].sort((a, b) => a - b),
      );
      assert.equal(percents.at(-1), 100);

      // Another listener of the window hears the same events in order, up to
      // the restart, which may cut off its last frames.
      const events = progress.payloads();
      assert.deepEqual(events[0], {
        channel: events[0].channel,
        event: "Started",
        data: { contentLength: next.length },
      });
      const finished = events.findIndex((e) => e.event === "Finished");
      assert.ok(finished === -1 || finished === events.length - 1);
      const received = events
        .filter((e) => e.event === "Progress")
        .reduce((sum, e) => sum + e.data.chunkLength, 0);
      if (finished !== -1) assert.equal(received, next.length);
      else assert.ok(received <= next.length);
      await page.close().catch(() => {});
    } finally {
      await host.stop();
    }
  },
);
