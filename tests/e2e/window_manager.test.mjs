import { test } from "node:test";
import assert from "node:assert/strict";
import { startHost, waitFor } from "./support/host.mjs";
import { command } from "./support/http.mjs";
import { startDisplay, x } from "./support/display.mjs";
import { findWindows } from "./support/x11.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** The host still answers a command from the first desk window. */
async function expectDeskAnswers(host) {
  const { status } = await command(host, "os_locale", {}, { label: "desk-0" });
  assert.equal(status, 200);
}

test("under a window manager a desk window takes the focus on a click and refuses to be closed", async () => {
  const screen = await startDisplay({ windowManager: true });
  const host = await startHost({
    env: { LANG: "C", DISPLAY: screen.display },
  });
  try {
    let desk;
    assert.ok(
      await waitFor(() => {
        desk = x(screen.display, "xdotool", [
          "search",
          "--onlyvisible",
          "--name",
          "^Corvastel$",
        ])?.split("\n")[0];
        return Boolean(desk);
      }),
      "a desk window is mapped",
    );
    const active = () =>
      x(screen.display, "xdotool", ["getactivewindow"]) ?? "none";
    assert.notEqual(active(), desk, "activated when it appeared");

    x(screen.display, "xdotool", [
      "mousemove",
      "--window",
      desk,
      "200",
      "200",
      "click",
      "1",
    ]);
    assert.ok(
      await waitFor(() => active() === desk),
      "a click does not give the desk window the focus",
    );

    // Alt+F4 makes the window manager ask the focused window to close.
    x(screen.display, "xdotool", ["key", "--clearmodifiers", "alt+F4"]);
    // Nothing should happen: watch for a while that nothing does.
    for (let i = 0; i < 20; i++) {
      await sleep(100);
      const visible = x(screen.display, "xdotool", [
        "search",
        "--onlyvisible",
        "--name",
        "^Corvastel$",
      ]);
      assert.ok(visible?.split("\n").includes(desk), "the desk window went");
    }
    await expectDeskAnswers(host);
  } finally {
    const { code } = await host.stop();
    await screen.stop();
    assert.equal(code, 0);
  }
  assert.deepEqual(host.output(), { stdout: "", stderr: "" });
});

test("a desk window destroyed by another program is made anew and the host lives on", async () => {
  const screen = await startDisplay({ windowManager: true });
  const host = await startHost({
    env: { LANG: "C", DISPLAY: screen.display },
  });
  try {
    const desks = () =>
      findWindows(screen.display, {
        pid: host.child.pid,
        title: "Corvastel",
        role: "desk-0",
      });
    let before = [];
    assert.ok(
      await waitFor(async () => (before = await desks()).length === 1),
      "a desk window is mapped",
    );
    x(screen.display, "xdotool", ["windowclose", before[0]]);

    let after = [];
    assert.ok(
      await waitFor(
        async () =>
          host.child.exitCode !== null ||
          ((after = await desks()).length === 1 && after[0] !== before[0]),
      ),
      `no new desk window: ${JSON.stringify(after)}`,
    );
    assert.equal(
      host.child.exitCode,
      null,
      `the host ended: ${host.output().stderr}`,
    );
    await expectDeskAnswers(host);
  } finally {
    const { code } = await host.stop();
    await screen.stop();
    assert.equal(code, 0);
  }
});
