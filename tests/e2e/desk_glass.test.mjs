// A glass fence over a picture background, in each drawing mode: what lies
// behind the fence shows through blurred, and the desk follows a new
// desktop picture.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { waitFor } from "./support/host.mjs";
import { startDeskScreen, rgb, near, SHOTS } from "./support/desk_screen.mjs";
import { x } from "./support/xserver.mjs";

// Two colours side by side, the edge at x = 640, with a white bar across.
const LEFT = "#e04020";
const RIGHT = "#2080e0";
const EDGE = 640;
const FENCE = { left: 440, top: 300, width: 400, height: 300 };

// A fence with the desk's glass look: the tint over the glass layer, the
// glass filter, the border, the corners and the shadow.
const ADD_FENCE = `
  const fence = document.createElement("div");
  fence.id = "glass-fence";
  fence.style.cssText = [
    "position:absolute",
    "left:${FENCE.left}px", "top:${FENCE.top}px",
    "width:${FENCE.width}px", "height:${FENCE.height}px",
    "box-sizing:border-box",
    "background:linear-gradient(var(--glass), var(--glass)), var(--glass-layer, none)",
    "backdrop-filter:var(--glass-filter)",
    "-webkit-backdrop-filter:var(--glass-filter)",
    "border:1px solid var(--line)",
    "border-radius:14px",
    "box-shadow:var(--shadow), inset 0 1px 0 #ffffff0f",
  ].join(";");
  fence.innerHTML = '<div style="height:34px;border-bottom:1px solid var(--line);' +
    'color:var(--text);font:600 13px system-ui;padding:9px 12px">Glass</div>';
  document.querySelector("main").append(fence);
  const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
  await frame();
  await frame();
  return true;`;

// How much the colour changes over 8 px across the edge, summed over channels.
function step(shot, y) {
  const a = shot.at(EDGE - 4, y);
  const b = shot.at(EDGE + 4, y);
  return a.reduce((sum, value, i) => sum + Math.abs(value - b[i]), 0);
}

const MODES = [
  { name: "drawn directly", env: {}, state: "opaque" },
  {
    name: "composited",
    env: { WEBKIT_FORCE_COMPOSITING_MODE: "1" },
    state: "drawn",
  },
];

for (const mode of MODES) {
  test(`a glass fence blurs the desktop picture behind it: ${mode.name}`, async (t) => {
    const dir = mkdtempSync(join(tmpdir(), "corvastel-glass-"));
    const picture = join(dir, "picture.png");
    execFileSync("convert", [
      "-size",
      "1280x1024",
      `xc:${LEFT}`,
      "-fill",
      RIGHT,
      "-draw",
      `rectangle ${EDGE},0 1279,1023`,
      "-fill",
      "white",
      "-draw",
      "rectangle 0,420 1279,470",
      picture,
    ]);
    const screen = await startDeskScreen({
      background: (display) => x(display, "hsetroot", ["-full", picture]),
      env: mode.env,
    });
    if (screen.skip) {
      rmSync(dir, { recursive: true, force: true });
      return t.skip(screen.skip);
    }
    const { probe, shoot, display } = screen;
    const name = `desk-glass-${mode.name.replace(/[^a-z]+/g, "-")}`;
    try {
      assert.ok(
        await probe.pageReady(
          "desk-0",
          `.desk-backdrop[data-state="${mode.state}"]`,
        ),
        `the desk page draws the desktop picture (${mode.state})`,
      );
      await probe.run("desk-0", ADD_FENCE);
      const inside = FENCE.top + 200;
      const outside = 100;
      // The fence is drawn once the edge under it has softened.
      await waitFor(
        async () => {
          const shot = await shoot();
          return step(shot, inside) < step(shot, outside) / 2;
        },
        { tries: 60, delay: 250 },
      );
      const shot = await shoot(name);
      const file = join(SHOTS, `${name}.png`);
      assert.ok(
        near(shot.at(100, outside), rgb(LEFT), 3) &&
          near(shot.at(1000, outside), rgb(RIGHT), 3),
        `the desktop picture shows beside the fence (${file})`,
      );
      assert.ok(
        step(shot, inside) < step(shot, outside) / 2,
        `the edge behind the fence is blurred: ${step(shot, inside)} across ` +
          `8 px inside against ${step(shot, outside)} outside (${file})`,
      );
      // Within the fence but far from any edge, the glass is the picture's
      // colour under the tint, not the tint alone.
      const tinted = shot.at(FENCE.left + 40, FENCE.top + FENCE.height - 30);
      assert.ok(
        tinted[0] > tinted[2] + 20,
        `the left colour shows through the glass: ${tinted} (${file})`,
      );

      // A new desktop picture: the page draws it.
      await x(display, "hsetroot", ["-solid", "#208040"]);
      assert.ok(
        await waitFor(
          async () => near((await shoot()).at(100, outside), rgb("#208040"), 3),
          { tries: 80, delay: 250 },
        ),
        "the desk follows the new desktop picture",
      );
      await shoot(`${name}-followed`);
    } finally {
      await screen.stop();
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
