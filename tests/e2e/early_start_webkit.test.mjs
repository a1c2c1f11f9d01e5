// The product starts its desk page while it sets itself up: a launch that
// comes meanwhile still hands over to it, and the page, which may ask before
// the set-up is over, gets every answer and draws the desktop's items at the
// size of its window. In the product (WebKitGTK) with its probe, on a
// display of its own with a window manager.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { rmSync } from "node:fs";
import { PROBE_EXE, waitFor } from "./support/host.mjs";
import { launchAgain } from "./support/launch_again.mjs";
import { startProbe } from "./support/probe.mjs";
import { prepareHome } from "./support/desk.mjs";
import { startDisplay } from "./support/display.mjs";
import { findWindows, workArea } from "./support/x11.mjs";

let screen;
before(async () => {
  screen = await startDisplay({ windowManager: true });
});
after(async () => {
  await screen?.stop();
});

test("a launch during the start hands over, and the early desk page gets its answers", async () => {
  const names = ["alpha.txt", "beta.txt", "gamma/"];
  const prepared = prepareHome(names);
  const host = await startProbe({
    home: prepared.home,
    env: { ...prepared.env, DISPLAY: screen.display },
  });
  try {
    // The bridge is up: the desk page is loading and the set-up may be under way.
    const second = await launchAgain(host, [], PROBE_EXE);
    assert.deepEqual(second, { code: 0, signal: null, output: "" });
    assert.ok(
      await waitFor(
        async () =>
          (
            await findWindows(screen.display, {
              pid: host.child.pid,
              title: "Corvastel",
              role: "settings",
            })
          ).length === 1,
      ),
      "the running instance shows its settings window",
    );

    let page;
    assert.ok(
      await waitFor(
        async () => {
          try {
            page = await host.run(
              "desk-0",
              `return {
                 names: [...document.querySelectorAll("[data-path]")]
                   .map((el) => el.getAttribute("data-path"))
                   // The desk's own items (the Trash) have no file.
                   .filter((path) => !path.startsWith("::"))
                   .map((path) => path.split("/").pop()).sort(),
                 size: [innerWidth, innerHeight],
               };`,
            );
          } catch {
            return false;
          }
          return page.names.length === names.length;
        },
        { tries: 240, delay: 250 },
      ),
      `the desk lists the desktop: ${JSON.stringify(page)}`,
    );
    assert.deepEqual(page.names, ["alpha.txt", "beta.txt", "gamma"]);
    const area = await workArea(screen.display);
    assert.deepEqual(page.size, [area.width, area.height]);
  } finally {
    const { code } = await host.stop();
    assert.equal(code, 0);
    rmSync(prepared.home, { recursive: true, force: true });
  }
});
