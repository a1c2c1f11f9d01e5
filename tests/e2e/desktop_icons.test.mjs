// The desktop's own icons: another client's desktop-type window (the
// x_client fixture plays the file manager's) is unmapped while the icons are
// hidden, unmapped again when it comes back, and mapped again however
// Corvastel ends.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { E2E_EXE, startHost, waitFor } from "./support/host.mjs";
import { command } from "./support/http.mjs";
import { listen } from "./support/events.mjs";
import { startXClient, mapState, x } from "./support/xserver.mjs";

const display = process.env.DISPLAY;

async function expectState(id, state, what, tries = 200) {
  let seen;
  const ok = await waitFor(
    async () => (seen = await mapState(display, id)) === state,
    {
      tries,
      delay: 50,
    },
  );
  assert.ok(ok, `${what}: ${seen}`);
}

test("the desktop's icon view is hidden, shown, hidden again and given back at exit", async () => {
  const desktop = await startXClient(display, ["desktop"]);
  let host;
  try {
    assert.equal(await mapState(display, desktop.id), "IsViewable");
    // No settings yet, so showWindowsIcons is missing: the icons are hidden.
    host = await startHost();
    await expectState(desktop.id, "IsUnMapped", "hidden at start");

    await command(host, "set_windows_icons_hidden", { hidden: false });
    await expectState(
      desktop.id,
      "IsViewable",
      "shown by set_windows_icons_hidden false",
    );
    await command(host, "set_windows_icons_hidden", { hidden: true });
    await expectState(desktop.id, "IsUnMapped", "hidden again");

    // The file manager maps its desktop again: the monitor thread hides it
    // within a pass or two and tells the pages.
    const events = await listen(host, "windows-icons-hidden");
    desktop.child.kill("SIGUSR1");
    await expectState(desktop.id, "IsViewable", "the fixture maps itself", 40);
    await expectState(
      desktop.id,
      "IsUnMapped",
      "hidden again by the monitor thread",
      100,
    );
    assert.ok(
      await waitFor(() => events.payloads().includes(true)),
      "windows-icons-hidden true",
    );
    events.close();

    // A normal exit gives the icons back.
    const { code } = await host.stop();
    host = undefined;
    assert.equal(code, 0);
    await expectState(desktop.id, "IsViewable", "shown after a normal exit");
  } finally {
    if (host) await host.stop();
    await desktop.stop();
  }
});

// The watchdog of the host `pid`, found by its command line.
function watchdogOf(pid) {
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let args;
    try {
      args = readFileSync(`/proc/${entry}/cmdline`, "utf8").split("\0");
    } catch {
      continue;
    }
    if (args.includes("--corvastel-watchdog") && args.includes(String(pid)))
      return Number(entry);
  }
  return null;
}

// A process that has ended but not been reaped yet counts as ended.
const running = (pid) => {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return stat.slice(stat.lastIndexOf(")") + 2)[0] !== "Z";
  } catch {
    return false;
  }
};

test("a normal exit gives the icons back itself, without the watchdog", async () => {
  const desktop = await startXClient(display, ["desktop"]);
  const host = await startHost();
  try {
    await expectState(desktop.id, "IsUnMapped", "hidden at start");
    let watchdog = null;
    assert.ok(await waitFor(() => (watchdog = watchdogOf(host.child.pid))));
    process.kill(watchdog, "SIGKILL");
    assert.ok(await waitFor(() => !running(watchdog)), "the watchdog ended");
    const { code } = await host.stop();
    assert.equal(code, 0);
    await expectState(desktop.id, "IsViewable", "shown by the exit path");
  } finally {
    await host.stop();
    await desktop.stop();
  }
});

test("after SIGKILL the watchdog gives the icons back", async () => {
  const desktop = await startXClient(display, ["desktop"]);
  const host = await startHost();
  try {
    await expectState(desktop.id, "IsUnMapped", "hidden at start");
    host.child.kill("SIGKILL");
    await host.exited;
    await expectState(desktop.id, "IsViewable", "shown by the watchdog");
  } finally {
    await host.stop();
    await desktop.stop();
  }
});

test("restore mode shows the icon view and ends", async () => {
  const desktop = await startXClient(display, ["desktop"]);
  try {
    await x(display, "xdotool", ["windowunmap", String(desktop.id)]);
    await expectState(desktop.id, "IsUnMapped", "unmapped by hand");
    await new Promise((resolve, reject) =>
      execFile(E2E_EXE, ["--restore-icons"], (error) =>
        error ? reject(error) : resolve(),
      ),
    );
    await expectState(desktop.id, "IsViewable", "shown by --restore-icons");
  } finally {
    await desktop.stop();
  }
});
