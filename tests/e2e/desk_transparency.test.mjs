// A desk window over a coloured root with a compositor running: the page's
// empty areas let the desktop through, its tiles are drawn on top.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { ROOT, PRODUCT_EXE, startHost, waitFor } from "./support/host.mjs";
import {
  startXorg,
  startOpenbox,
  startCompositor,
  randr,
  deskWindows,
  x,
  X_CLIENT,
} from "./support/xserver.mjs";
import { pixel } from "./support/png.mjs";

const ROOT_COLOUR = "#3366cc";

function distinctColours(file) {
  return Number(
    execFileSync("identify", ["-format", "%k", file], { encoding: "utf8" }),
  );
}

test("a desk window is transparent where its page draws nothing", async (t) => {
  const server = await startXorg();
  if (server.skip) return t.skip(server.skip);
  const { display } = server;
  const cleanups = [() => server.stop()];
  const shots = join(ROOT, "out", "screenshots");
  mkdirSync(shots, { recursive: true });
  const file = join(shots, "desk-transparent.png");
  try {
    await randr(display, ["--output", "DUMMY0", "--mode", "1280x1024"]);
    await x(display, X_CLIENT, ["root", ROOT_COLOUR]);
    const wm = await startOpenbox(display);
    cleanups.unshift(() => wm.stop());
    const compositor = startCompositor(display);
    cleanups.unshift(() => compositor.stop());
    const host = await startHost({
      exe: PRODUCT_EXE,
      env: { DISPLAY: display, LANG: "C" },
    });
    cleanups.unshift(() => host.stop());

    let desk;
    assert.ok(
      await waitFor(
        async () =>
          (desk = (await deskWindows(display))["desk-0"]) !== undefined,
        {
          tries: 100,
          delay: 200,
        },
      ),
      "a desk window",
    );
    // The page has drawn once the window area holds more than the root's colour.
    const drawn = await waitFor(
      async () => {
        await x(display, "import", [
          "-window",
          "root",
          "-crop",
          `${desk.width}x${desk.height}+${desk.x}+${desk.y}`,
          file,
        ]);
        return distinctColours(file) > 1;
      },
      { tries: 120, delay: 250 },
    );
    assert.ok(drawn, `the page is drawn (screenshot ${file})`);
    const want = ROOT_COLOUR.slice(1);
    for (const [px, py] of [
      [5, 5],
      [desk.width - 5, 5],
      [Math.floor(desk.width / 2), Math.floor(desk.height / 3)],
    ]) {
      assert.equal(
        pixel(file, px, py),
        want,
        `the root shows through at ${px},${py} (${file})`,
      );
    }
  } finally {
    for (const cleanup of cleanups) await cleanup();
  }
});
