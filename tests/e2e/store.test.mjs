// The document store end to end: two real pages in Chromium see each other's
// writes as "doc-changed", and documents reach their files before the host
// ends, however it ends.
import { test, after, before } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import {
  copyFileSync,
  existsSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  renameSync,
  rmSync,
  writeFileSync,
  mkdirSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { E2E_EXE, startHost, waitFor } from "./support/host.mjs";
import { command, operation, request } from "./support/http.mjs";
import { launchChromium, openPage } from "./support/browser.mjs";
import {
  callFromPage,
  changesOf,
  dataDir,
  documentFile,
  listenForChanges,
} from "./support/store.mjs";

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

const readDocument = (host, name) =>
  JSON.parse(readFileSync(documentFile(host, name), "utf8"));

// Requests count as desk-0's only once the host has made that window, which
// a loaded machine can take a while to do after the bridge is up; until then
// they are refused before any parsing.
// How many watchdogs (or, with "launch", their launchers) wait on the process.
function watchdogs(pid, kind) {
  const option =
    kind === "launch" ? "--corvastel-watchdog-launch" : "--corvastel-watchdog";
  return readdirSync("/proc").filter((entry) => {
    try {
      const args = readFileSync(`/proc/${entry}/cmdline`, "utf8").split("\0");
      return args[1] === option && args[2] === pid;
    } catch {
      return false;
    }
  }).length;
}

async function deskWindowMade(host) {
  assert.ok(
    await waitFor(
      async () => (await command(host, "os_locale")).status === 200,
    ),
    "the host made its desk window",
  );
}

test(
  "a doc_set in one page reaches the other as doc-changed; no broadcast reaches nobody; SIGTERM writes it",
  { timeout: 120000 },
  async (t) => {
    const host = await startHost({ env: { LANG: "C" } });
    let ended = false;
    try {
      // The settings window exists once a page asks for it.
      assert.equal((await command(host, "open_settings")).status, 200);
      const desk = await openPage(browser, host, "/desk", "desk-0");
      await listenForChanges(desk, host, "desk-0");
      let settings = await openPage(browser, host, "/settings", "settings");
      let otherLabel = "settings";
      try {
        await listenForChanges(settings, host, "settings");
      } catch {
        // A build whose settings window is not made yet: the desk page plays
        // both parts, so everything but the second label is still checked.
        t.diagnostic(
          "no settings window in this build: desk-0 plays both pages",
        );
        await settings.close();
        settings = desk;
        otherLabel = "desk-0";
      }
      const pages = [...new Set([settings, desk])];
      // The pages own "layout" and "settings" and write them themselves (the
      // desk page files the layout under the display arrangement as it
      // starts); the test writes documents of its own and counts the changes
      // of every other document.
      const ours = async (page) =>
        (await changesOf(page)).filter(
          (frame) =>
            !["layout", "settings"].includes(JSON.parse(frame).payload.name),
        );

      const set = await callFromPage(desk, host, "desk-0", "doc_set", {
        name: "sample",
        value: { zeta: 1, alpha: { b: 2.5, a: [3, null] } },
      });
      assert.deepEqual(set, { status: 200, value: true });
      const expected =
        '{"event":"doc-changed","payload":{"name":"sample","value":{"alpha":{"a":[3,null],"b":2.5},"zeta":1},"origin":"desk-0"}}';
      // Every listening window receives it, the writer's own included.
      for (const page of pages) {
        assert.ok(await waitFor(async () => (await ours(page)).length === 1));
        assert.deepEqual(await ours(page), [expected]);
      }

      // Without broadcast: stored, answered true, announced to nobody; an
      // invalid name is refused and announced to nobody. A broadcast write
      // after both arrives after anything they would have sent.
      const quiet = await callFromPage(settings, host, otherLabel, "doc_set", {
        name: "quiet",
        value: { locale: "sv" },
        broadcast: false,
      });
      assert.deepEqual(quiet, { status: 200, value: true });
      // An invalid name is refused and announced to nobody.
      const refused = await callFromPage(desk, host, "desk-0", "doc_set", {
        name: "Sample",
        value: 1,
      });
      assert.deepEqual(refused, { status: 200, value: false });

      await callFromPage(settings, host, otherLabel, "doc_set", {
        name: "marker",
        value: 1,
        broadcast: null,
      });
      for (const page of pages) {
        assert.ok(await waitFor(async () => (await ours(page)).length === 2));
        const last = JSON.parse((await ours(page))[1]).payload;
        assert.deepEqual(last, {
          name: "marker",
          value: 1,
          origin: otherLabel,
        });
      }
      const read = await callFromPage(desk, host, "desk-0", "doc_get", {
        name: "quiet",
      });
      assert.deepEqual(read, { status: 200, value: { locale: "sv" } });

      // Written a moment before SIGTERM: in the file when the process has ended.
      await callFromPage(desk, host, "desk-0", "doc_set", {
        name: "sample",
        value: { last: "word" },
      });
      host.child.kill("SIGTERM");
      const { code } = await host.exited;
      ended = true;
      assert.equal(code, 0);
      assert.equal(
        readFileSync(documentFile(host, "sample"), "utf8"),
        '{\n  "last": "word"\n}',
      );
      assert.deepEqual(readDocument(host, "quiet"), { locale: "sv" });
    } finally {
      if (!ended) await host.stop();
      rmSync(host.home, { recursive: true, force: true });
    }
  },
);

test(
  "a host killed while a page writes many times a second leaves a whole document, and never reads a temporary file",
  { timeout: 180000 },
  async () => {
    const home = mkdtempSync(join(tmpdir(), "corvastel-crash-"));
    try {
      for (const runFor of [300, 1100, 1900]) {
        const host = await startHost({ env: { LANG: "C" }, home });
        const desk = await openPage(browser, host, "/desk", "desk-0");
        // The page writes as fast as its answers come, each value bigger than
        // one write of the disk cache, and counts what the host accepted. It
        // writes a document of its own: the desk page files "layout" itself
        // when it starts, which could be the last write before the kill.
        await desk.evaluate(
          ({ token }) => {
            window.__sent = 0;
            const pad = "x".repeat(200000);
            const loop = async () => {
              for (;;) {
                const n = window.__sent;
                await fetch("/ipc/doc_set", {
                  method: "POST",
                  headers: {
                    "X-Corvastel-Token": token,
                    "X-Corvastel-Label": "desk-0",
                  },
                  body: JSON.stringify({ name: "burst", value: { n, pad } }),
                });
                window.__sent = n + 1;
              }
            };
            loop().catch(() => {});
          },
          { token: host.bridge.token },
        );
        // Killed at different moments once the writer is well under way
        // (however slowly a loaded machine lets it start), so the kill
        // falls at different points of its passes.
        assert.ok(
          await waitFor(
            async () =>
              existsSync(documentFile(host, "burst")) &&
              (await desk.evaluate(() => window.__sent)) > 10,
            { tries: 600 },
          ),
        );
        await new Promise((resolve) => setTimeout(resolve, runFor));
        const sentBefore = await desk.evaluate(() => window.__sent);
        host.child.kill("SIGKILL");
        await host.exited;
        const sentAfter = await desk.evaluate(() => window.__sent);
        await desk.close();
        assert.ok(sentBefore > 10, `the page wrote ${sentBefore} times`);

        const text = readFileSync(documentFile(host, "burst"), "utf8");
        const value = JSON.parse(text);
        assert.equal(value.pad.length, 200000);
        assert.ok(
          Number.isInteger(value.n) && value.n >= 0 && value.n <= sentAfter,
          `n = ${value.n}`,
        );

        // A temporary file, stale or planted, is never read.
        writeFileSync(
          join(dataDir(host), "burst.json.tmp"),
          '{"n": -1, "pad": "tmp"}',
        );
        const again = await startHost({ env: { LANG: "C" }, home });
        const read = await command(again, "doc_get", { name: "burst" });
        assert.deepEqual(read.value, value);
        await again.stop();
      }
    } finally {
      rmSync(home, { recursive: true, force: true });
    }
  },
);

// A display of our own that the test can kill.
async function startDisplay() {
  const server = spawn(
    "Xvfb",
    ["-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
    {
      stdio: ["ignore", "ignore", "ignore", "pipe"],
    },
  );
  const number = await new Promise((resolve, reject) => {
    let text = "";
    server.stdio[3].on("data", (d) => {
      text += d;
      if (text.includes("\n")) resolve(text.trim());
    });
    server.on("exit", () => reject(new Error("Xvfb ended")));
  });
  return { server, display: `:${number}` };
}

test(
  "the X server dying a moment after a doc_set still leaves the value in the file",
  { timeout: 60000 },
  async () => {
    const { server, display } = await startDisplay();
    const host = await startHost({ env: { LANG: "C", DISPLAY: display } });
    try {
      await deskWindowMade(host);
      const set = await command(host, "doc_set", {
        name: "layout",
        value: { kept: true },
      });
      assert.deepEqual(set.value, true);
      server.kill("SIGKILL");
      const { code } = await host.exited;
      assert.equal(code, 1);
      assert.deepEqual(readDocument(host, "layout"), { kept: true });
    } finally {
      server.kill("SIGKILL");
      await host.stop();
    }
  },
);

test(
  "a restart writes the documents, then runs the same command line again in the same process",
  { timeout: 60000 },
  async () => {
    const host = await startHost({ env: { LANG: "C" }, args: ["--autostart"] });
    try {
      await deskWindowMade(host);
      await command(host, "doc_set", {
        name: "layout",
        value: { before: "restart" },
      });
      const restart = await request(host, {
        method: "POST",
        path: "/op/process/restart",
        headers: {
          "Content-Type": "application/json",
          "X-Corvastel-Token": host.bridge.token,
          "X-Corvastel-Label": "desk-0",
        },
        body: "{}",
      });
      assert.equal(restart.status, 200);
      // The new run writes a bridge file of its own, with a new token.
      const fresh = () => JSON.parse(readFileSync(host.bridgeFile, "utf8"));
      assert.ok(
        await waitFor(() => {
          try {
            return fresh().token !== host.bridge.token;
          } catch {
            return false;
          }
        }),
      );
      assert.equal(host.child.exitCode, null);
      const cmdline = readFileSync(`/proc/${host.child.pid}/cmdline`, "utf8")
        .split("\0")
        .slice(0, -1);
      assert.deepEqual(cmdline.slice(1), ["--autostart"]);
      assert.deepEqual(readDocument(host, "layout"), { before: "restart" });
      const again = {
        ...host,
        bridge: fresh(),
        origin: `http://127.0.0.1:${fresh().port}`,
      };
      const read = await command(again, "doc_get", { name: "layout" });
      assert.deepEqual(read.value, { before: "restart" });
      // The watchdog of the first run still waits on the same process: the
      // restarted run starts no second one. (Its set-up, which would start
      // one, is done once its desk window is made; a launcher started then
      // is gone once its watchdog runs.)
      await deskWindowMade(again);
      const pid = String(host.child.pid);
      assert.ok(
        await waitFor(
          () => watchdogs(pid, "launch") === 0 && watchdogs(pid) >= 1,
        ),
        "the watchdog runs",
      );
      assert.equal(watchdogs(pid), 1);
    } finally {
      const { code } = await host.stop();
      assert.equal(code, 0);
    }
  },
);

test(
  "the first run turns start with the session on; a later run leaves it as the user set it",
  { timeout: 60000 },
  async () => {
    const home = mkdtempSync(join(tmpdir(), "corvastel-autostart-"));
    try {
      const entry = join(
        home,
        "config",
        "autostart",
        "se.tuvsen.corvastel.desktop",
      );
      const first = await startHost({ env: { LANG: "C" }, home });
      await deskWindowMade(first);
      assert.ok(await waitFor(() => existsSync(entry)));
      const text = readFileSync(entry, "utf8");
      assert.match(text, /^Exec=\S+corvastel-e2e --autostart$/m);
      const op = (name) =>
        request(first, {
          method: "POST",
          path: `/op/autostart/${name}`,
          headers: {
            "Content-Type": "application/json",
            "X-Corvastel-Token": first.bridge.token,
            "X-Corvastel-Label": "desk-0",
          },
          body: "{}",
        });
      assert.equal((await op("is_enabled")).text, "true");
      assert.equal((await op("disable")).status, 200);
      assert.equal(existsSync(entry), false);
      assert.equal((await op("is_enabled")).text, "false");
      await command(first, "doc_set", {
        name: "settings",
        value: { showWindowsIcons: true },
      });
      await first.stop();

      // Settings exist now: the entry stays off, and the icons start shown.
      const second = await startHost({ env: { LANG: "C" }, home });
      const hidden = await command(second, "windows_icons_hidden");
      assert.deepEqual(hidden, { status: 200, value: false });
      assert.equal(existsSync(entry), false);
      await second.stop();
    } finally {
      rmSync(home, { recursive: true, force: true });
    }
  },
);

test(
  "an executable replaced while it runs is still the one that the autostart entry starts",
  { timeout: 60000 },
  async () => {
    // A package upgrade, or an update not yet restarted, renames a new file
    // over the running executable.
    const folder = mkdtempSync(join(tmpdir(), "corvastel-replaced-"));
    const exe = join(folder, "corvastel");
    copyFileSync(E2E_EXE, exe);
    const host = await startHost({ exe, env: { LANG: "C" } });
    try {
      copyFileSync(E2E_EXE, `${exe}.new`);
      renameSync(`${exe}.new`, exe);
      assert.equal((await operation(host, "autostart", "enable")).status, 200);
      const entry = join(
        host.home,
        "config",
        "autostart",
        "se.tuvsen.corvastel.desktop",
      );
      const exec = /^Exec=(.*)$/m.exec(readFileSync(entry, "utf8"))?.[1];
      assert.equal(exec, `${exe} --autostart`);
    } finally {
      await host.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  },
);

test(
  "SIGHUP and SIGQUIT take the exit path; JSON nested too deep is refused and harms nothing",
  { timeout: 120000 },
  async () => {
    for (const signal of ["SIGHUP", "SIGQUIT"]) {
      const host = await startHost({ env: { LANG: "C" } });
      let ended = false;
      try {
        await deskWindowMade(host);
        // About 80 KB nested 40,000 deep: refused whole, with an error.
        const deep = "[".repeat(40000) + "]".repeat(40000);
        const refused = await request(host, {
          method: "POST",
          path: "/ipc/doc_set",
          headers: {
            "Content-Type": "application/json",
            "X-Corvastel-Token": host.bridge.token,
            "X-Corvastel-Label": "desk-0",
          },
          body: `{"name":"game-deep","value":${deep}}`,
        });
        assert.notEqual(refused.status, 200);
        assert.match(JSON.parse(refused.text), /deeper than/);

        // An event frame nested too deep is no page's; the socket goes on.
        const socket = new WebSocket(
          `ws://127.0.0.1:${host.bridge.port}/events?label=desk-0&token=${host.bridge.token}`,
        );
        await new Promise((resolve, reject) => {
          socket.addEventListener("open", resolve, { once: true });
          socket.addEventListener("error", reject, { once: true });
        });
        const acknowledged = new Promise((resolve) =>
          socket.addEventListener("message", (m) =>
            resolve(JSON.parse(m.data)),
          ),
        );
        socket.send(`{"listen":${deep}}`);
        socket.send(JSON.stringify({ listen: "doc-changed" }));
        assert.deepEqual(await acknowledged, { listening: "doc-changed" });
        socket.close();

        // Set a moment before the signal: on disk once the process has ended.
        const set = await command(host, "doc_set", {
          name: "layout",
          value: { ended: signal },
        });
        assert.deepEqual(set.value, true);
        host.child.kill(signal);
        const { code, signal: killedBy } = await host.exited;
        ended = true;
        assert.deepEqual(
          { code, killedBy },
          { code: 0, killedBy: null },
          signal,
        );
        assert.deepEqual(readDocument(host, "layout"), { ended: signal });
        assert.equal(existsSync(documentFile(host, "game-deep")), false);
      } finally {
        if (!ended) await host.stop();
        rmSync(host.home, { recursive: true, force: true });
      }
    }
  },
);
