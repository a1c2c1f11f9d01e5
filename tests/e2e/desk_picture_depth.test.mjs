// The desk draws the desktop picture that a background setter published on a
// screen of any true-colour depth: the setter makes its pixmap at the
// screen's depth, whose pixels keep their channels as the screen's visual
// says (5, 6 and 5 bits at depth 16).
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startDisplay, x } from "./support/display.mjs";
import { startProbe } from "./support/probe.mjs";
import { waitFor } from "./support/host.mjs";
import { deskWindows } from "./support/xserver.mjs";
import { SHOTS, near, rgb, shootWindow } from "./support/desk_screen.mjs";

// Two colours side by side, the edge at the screen's middle.
const LEFT = "#e04020";
const RIGHT = "#2080e0";
const WIDTH = 1280;
const HEIGHT = 800;

for (const depth of [16, 24]) {
  test(`the desk shows the desktop picture on a screen of depth ${depth}`, async () => {
    const dir = mkdtempSync(join(tmpdir(), "corvastel-depth-"));
    const picture = join(dir, "picture.png");
    execFileSync("convert", [
      "-size",
      `${WIDTH}x${HEIGHT}`,
      `xc:${LEFT}`,
      "-fill",
      RIGHT,
      "-draw",
      `rectangle ${WIDTH / 2},0 ${WIDTH - 1},${HEIGHT - 1}`,
      picture,
    ]);
    const screen = await startDisplay({
      windowManager: true,
      size: `${WIDTH}x${HEIGHT}`,
      depth,
    });
    const { display } = screen;
    let probe;
    try {
      assert.notEqual(
        x(display, "hsetroot", ["-full", picture]),
        undefined,
        "the picture is published",
      );
      probe = await startProbe({ env: { DISPLAY: display, LANG: "C" } });
      let desk;
      assert.ok(
        await waitFor(
          async () =>
            (desk = (await deskWindows(display))["desk-0"]) !== undefined,
          { tries: 100, delay: 200 },
        ),
        "the desk window is mapped",
      );
      assert.ok(
        await probe.pageReady(
          "desk-0",
          '.desk-backdrop[style*="deskbackdrop"]',
        ),
        "the desk page draws the desktop picture",
      );
      const name = `desk-picture-depth-${depth}`;
      const file = join(SHOTS, `${name}.png`);
      let shot;
      const left = [100, 100];
      const right = [desk.width - 100, 100];
      // 5 bits of red keep it within 8 of 255 of what was asked.
      const shows = () =>
        near(shot.at(...left), rgb(LEFT), 10) &&
        near(shot.at(...right), rgb(RIGHT), 10);
      await waitFor(
        async () => ((shot = await shootWindow(display, desk, name)), shows()),
        {
          tries: 40,
          delay: 250,
        },
      );
      assert.ok(
        shows(),
        `the picture shows on both sides: ${shot.at(...left)} and ${shot.at(...right)} (${file})`,
      );
    } finally {
      await probe?.stop();
      await screen.stop();
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
