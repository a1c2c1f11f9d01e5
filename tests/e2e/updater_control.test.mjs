// The updater's limits end to end, against a loopback update server with
// keys made now: a signed older release never replaces a newer one; an
// install the user may not replace is left to the package manager; a
// download can be stopped and has a deadline; and one whose settings window
// was closed still ends in the restart.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchChromium } from "./support/browser.mjs";
import { listen } from "./support/events.mjs";
import { E2E_EXE, startHost, waitFor } from "./support/host.mjs";
import { command, operation } from "./support/http.mjs";
import {
  NEXT_EXE,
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

let browser;
let server;
let dir;
let maker;
let next;
let current;
before(async () => {
  browser = await launchChromium();
  server = await startUpdateServer();
  dir = mkdtempSync(join(tmpdir(), "corvastel-updater-control-"));
  maker = makeKey(dir, "maker");
  next = readFileSync(NEXT_EXE);
  current = readFileSync(E2E_EXE);
});
after(async () => {
  await browser?.close();
  await server?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

/**
 * A copy of `source` in a folder of its own, started against the test's
 * server; `readOnly` starts it where its folder is mounted read-only, as a
 * system's package leaves it to a user (root included).
 */
async function installedHost({
  source = E2E_EXE,
  env = {},
  readOnly = false,
} = {}) {
  const copy = installedCopy(
    dir,
    server,
    maker,
    Math.max(next.length, current.length) + 4096,
    source,
  );
  const hostEnv = { LANG: "C", ...copy.env, ...env };
  const host = readOnly
    ? await startHost({
        exe: "unshare",
        args: [
          "--mount",
          "--propagation",
          "private",
          "sh",
          "-c",
          'mount --bind -o ro "$0" "$0" && exec "$1"',
          copy.folder,
          copy.exe,
        ],
        env: hostEnv,
      })
    : await startHost({ exe: copy.exe, env: hostEnv });
  assert.equal((await command(host, "open_settings")).status, 200);
  return { host, ...copy };
}

/** Serves `version` as `file` signed for `signedAs`; the about tab once it offers it. */
async function offered(
  host,
  {
    version = "0.2.0",
    file = NEXT_EXE,
    signedAs = version,
    mode = "whole",
  } = {},
) {
  Object.assign(server.state, {
    manifest: manifest(
      version,
      server.packageUrl,
      sign(dir, maker, file, releaseComment(signedAs)),
    ),
    package: readFileSync(file),
    packageMode: mode,
  });
  const page = await aboutTab(browser, host);
  await page.getByRole("button", { name: "Check for updates" }).click();
  assert.equal(
    await settledStatus(page, ["available", "error", "none"]),
    "available",
  );
  return page;
}

const partFiles = (folder) =>
  readdirSync(folder).filter((n) => n !== "corvastel");

test(
  "a signed older release offered as a newer version never replaces the running one",
  { timeout: 180000 },
  async () => {
    // 0.2.0 runs; the server offers "9.9.9", whose package is the maker's
    // genuine 0.1.0 with its genuine signature.
    const { host, exe, folder } = await installedHost({ source: NEXT_EXE });
    try {
      const page = await offered(host, {
        version: "9.9.9",
        file: E2E_EXE,
        signedAs: "0.1.0",
      });
      await page.getByRole("button", { name: "Install version 9.9.9" }).click();
      assert.equal(await settledStatus(page, ["error"]), "error");
      assert.equal(
        (await page.locator(".update .dim").textContent()).trim(),
        "The update isn't the version that was offered, or isn't newer than this one, so it wasn't installed.",
      );
      assert.equal(sha256(readFileSync(exe)), sha256(next));
      assert.deepEqual(partFiles(folder), []);
      assert.equal((await operation(host, "app", "version")).value, "0.2.0");
      await page.close();
    } finally {
      await host.stop();
    }
  },
);

test(
  "an install the user may not replace names the newer version for the package manager, with no install button",
  { timeout: 180000 },
  async () => {
    const { host, exe, folder, original } = await installedHost({
      readOnly: true,
    });
    try {
      server.state.packageAsked = 0;
      const page = await offered(host);
      const area = page.locator(".update");
      assert.equal(await area.getAttribute("data-installable"), "false");
      assert.equal(
        (await area.textContent()).trim(),
        "Corvastel 0.2.0 is available. Your system's package manager installs it.",
      );
      assert.equal(await area.locator("button").count(), 0);

      // Asked anyway, the host refuses before anything is fetched.
      const check = await operation(
        host,
        "updater",
        "check",
        { timeout: 15000 },
        { label: "settings" },
      );
      assert.equal(check.value.installable, false);
      const install = await operation(
        host,
        "updater",
        "download_and_install",
        { rid: check.value.rid, channel: "c", timeout: 15000 },
        { label: "settings" },
      );
      assert.notEqual(install.status, 200);
      assert.match(install.value, /^unwritable: /);
      assert.equal(server.state.packageAsked, 0);
      assert.equal(sha256(readFileSync(exe)), original);
      assert.deepEqual(partFiles(folder), []);
      await page.close();
    } finally {
      await host.stop();
    }
  },
);

test(
  "Cancel stops a download, removes its part, and another install can follow",
  { timeout: 240000 },
  async () => {
    const { host, exe, folder, original } = await installedHost();
    try {
      const page = await offered(host, { mode: "trickle" });
      await page.getByRole("button", { name: "Install version 0.2.0" }).click();
      assert.equal(await settledStatus(page, ["downloading"]), "downloading");
      assert.ok(
        await waitFor(() => partFiles(folder).length > 0, { tries: 1200 }),
        "the download began",
      );
      await page.getByRole("button", { name: "Cancel" }).click();
      assert.equal(
        await settledStatus(page, ["available", "error"]),
        "available",
      );
      assert.ok(
        await waitFor(() => partFiles(folder).length === 0, { tries: 200 }),
        `the part is removed: ${partFiles(folder)}`,
      );
      assert.equal(sha256(readFileSync(exe)), original);

      // Nothing holds the updater any more: the next install goes through.
      server.state.packageMode = "whole";
      const before = host.bridge.token;
      await page.getByRole("button", { name: "Install version 0.2.0" }).click();
      const bridge = await restartedBridge(host, before);
      assert.ok(bridge, "the program restarted");
      assert.equal(
        (await operation({ bridge }, "app", "version")).value,
        "0.2.0",
      );
      assert.equal(sha256(readFileSync(exe)), sha256(next));
      await page.close().catch(() => {});
    } finally {
      server.state.packageMode = "whole";
      await host.stop();
    }
  },
);

test(
  "a download that outlasts its deadline ends with that reason and leaves nothing",
  { timeout: 180000 },
  async () => {
    const { host, exe, folder, original } = await installedHost({
      env: { CORVASTEL_TEST_UPDATE_DEADLINE_MS: "4000" },
    });
    try {
      // 1 KiB every 200 ms: never idle, never done in time.
      server.state.trickleMs = 200;
      const page = await offered(host, { mode: "trickle" });
      await page.getByRole("button", { name: "Install version 0.2.0" }).click();
      assert.equal(await settledStatus(page, ["error"]), "error");
      assert.equal(
        (await page.locator(".update .dim").textContent()).trim(),
        "The download took too long and was stopped. Try again later.",
      );
      assert.deepEqual(partFiles(folder), []);
      assert.equal(sha256(readFileSync(exe)), original);
      await page.close();
    } finally {
      server.state.trickleMs = 500;
      server.state.packageMode = "whole";
      await host.stop();
    }
  },
);

test(
  "a download whose settings window was closed still ends in the restart, and every window hears how it goes",
  { timeout: 240000 },
  async () => {
    const { host, exe, folder } = await installedHost();
    try {
      server.state.delayMs = 3000;
      const page = await offered(host, { mode: "delayed" });
      const reports = await listen(host, "updater-install", "desk-0");
      const before = host.bridge.token;
      await page.getByRole("button", { name: "Install version 0.2.0" }).click();
      assert.ok(
        await waitFor(() => partFiles(folder).length > 0, { tries: 1200 }),
        "the download began",
      );
      // The page that would have restarted the program goes away.
      await page.close();
      const bridge = await restartedBridge(host, before);
      assert.ok(bridge, "the program restarted by itself");
      assert.equal(
        (await operation({ bridge }, "app", "version")).value,
        "0.2.0",
      );
      assert.equal(sha256(readFileSync(exe)), sha256(next));
      assert.deepEqual(partFiles(folder), []);

      // The desk window, which never asked, heard the download to its end.
      const heard = reports.payloads();
      assert.ok(heard.length > 1, JSON.stringify(heard.slice(0, 3)));
      assert.deepEqual(
        [...new Set(heard.map((r) => r.state))],
        ["downloading", "installed"],
      );
      assert.deepEqual(heard.at(-1), {
        version: "0.2.0",
        state: "installed",
        received: next.length,
        total: next.length,
      });
    } finally {
      server.state.packageMode = "whole";
      await host.stop();
    }
  },
);
