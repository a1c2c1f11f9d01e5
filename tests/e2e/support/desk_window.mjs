// The product's own desk window (the probe build, WebKitGTK) on a display of
// its own with a window manager, for tests that drive it with the real
// pointer and keys.
import assert from "node:assert/strict";
import { removeHome, waitFor } from "./host.mjs";
import { startProbe } from "./probe.mjs";
import { startDisplay, x } from "./display.mjs";
import { deskWindows } from "./xserver.mjs";

/**
 * Starts the desk window for the prepared `home` and `env` and resolves once
 * its page has drawn `ready` (a selector) and the window is on the screen.
 * The window, the display and the home go when the test `t` ends.
 */
export async function startDeskWindow(t, { home, env }, ready) {
  const screen = await startDisplay({ windowManager: true });
  const probe = await startProbe({
    home,
    env: { ...env, DISPLAY: screen.display },
  });
  t.after(async () => {
    await probe.stop();
    await screen.stop();
    removeHome(home);
  });
  assert.ok(
    await probe.pageReady("desk-0", ready),
    `the desk page is drawn: ${probe.output().stderr}`,
  );
  let win;
  assert.ok(
    await waitFor(
      async () => (win = (await deskWindows(screen.display))["desk-0"]),
    ),
    "a desk window",
  );
  return {
    screen,
    probe,
    win,
    /** Runs xdotool on the window's display. */
    xdo: (...args) => x(screen.display, "xdotool", args),
    /** Runs `script` as an async function in the page. */
    inPage: (script) => probe.run("desk-0", script),
  };
}
