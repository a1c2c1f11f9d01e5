// A second launch of the program brings up the running instance's settings
// window and ends at once; the window is made anew after it was closed, with
// its size, centred on the work area. On a display of its own with a window
// manager, so that frames and the work area are real.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { E2E_EXE, startHost, waitFor } from "./support/host.mjs";
import { command } from "./support/http.mjs";
import {
  closeWindow,
  findWindows,
  placement,
  workArea,
} from "./support/x11.mjs";
import { startDisplay } from "./support/display.mjs";

let screen;
before(async () => {
  screen = await startDisplay({ windowManager: true });
});
after(async () => {
  await screen?.stop();
});

/**
 * Launches the program again, as the user would, in the host's session. A
 * launch that does not end by itself is ended, so the test fails instead of
 * waiting for ever.
 */
function launchAgain(host, args) {
  const child = spawn(E2E_EXE, args, {
    env: host.env,
    stdio: ["ignore", "pipe", "pipe"],
  });
  let output = "";
  child.stdout.on("data", (d) => (output += d));
  child.stderr.on("data", (d) => (output += d));
  const bound = setTimeout(() => child.kill("SIGKILL"), 30000);
  return new Promise((resolve) =>
    child.on("exit", (code, signal) => {
      clearTimeout(bound);
      resolve({ code, signal, output });
    }),
  );
}

async function expectCentredSettingsWindow(display, id) {
  const area = await workArea(display);
  const p = await placement(display, id);
  assert.equal(p.width, 820);
  assert.equal(p.height, 600);
  const outerWidth = p.width + p.frame.left + p.frame.right;
  const outerHeight = p.height + p.frame.top + p.frame.bottom;
  assert.ok(p.frame.top > 0, "the window manager framed the window");
  assert.equal(
    p.x - p.frame.left,
    area.x + Math.trunc((area.width - outerWidth) / 2),
  );
  assert.equal(
    p.y - p.frame.top,
    area.y + Math.trunc((area.height - outerHeight) / 2),
  );
}

test("a second launch shows the settings window; after closing it a third opens it anew", async () => {
  const display = screen.display;
  const host = await startHost({ env: { LANG: "C", DISPLAY: display } });
  try {
    const settings = {
      pid: host.child.pid,
      title: "Corvastel",
      role: "settings",
    };
    assert.deepEqual(await findWindows(display, settings), []);

    const second = await launchAgain(host, ["--some", "argument"]);
    assert.deepEqual(second, { code: 0, signal: null, output: "" });
    let windows = [];
    assert.ok(
      await waitFor(
        async () =>
          (windows = await findWindows(display, settings)).length === 1,
      ),
    );
    await expectCentredSettingsWindow(display, windows[0]);

    await closeWindow(display, windows[0]);
    assert.ok(
      await waitFor(
        async () => (await findWindows(display, settings)).length === 0,
      ),
    );
    // The program goes on: it still answers its pages.
    assert.equal(host.child.exitCode, null);
    assert.equal((await command(host, "windows_icons_hidden")).status, 200);

    const third = await launchAgain(host, []);
    assert.equal(third.code, 0);
    assert.ok(
      await waitFor(
        async () =>
          (windows = await findWindows(display, settings)).length === 1,
      ),
    );
    await expectCentredSettingsWindow(display, windows[0]);
  } finally {
    const { code } = await host.stop();
    assert.equal(code, 0);
  }
});
