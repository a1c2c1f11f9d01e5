import { test } from "node:test";
import assert from "node:assert/strict";
import { startHost, waitFor } from "./support/host.mjs";
import { command } from "./support/http.mjs";
import { startDisplay, x } from "./support/display.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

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
    const { status } = await command(
      host,
      "os_locale",
      {},
      { label: "desk-0" },
    );
    assert.equal(status, 200);
  } finally {
    const { code } = await host.stop();
    await screen.stop();
    assert.equal(code, 0);
  }
  assert.deepEqual(host.output(), { stdout: "", stderr: "" });
});
