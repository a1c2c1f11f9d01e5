// What a desk window's page draws reaches the screen as drawn: a moved element
// leaves nothing behind, and a translucent one stays translucent however
// often it is repainted.
import { test } from "node:test";
import assert from "node:assert/strict";
import { waitFor } from "./support/host.mjs";
import { startDeskScreen, rgb, near } from "./support/desk_screen.mjs";
import { x, X_CLIENT } from "./support/xserver.mjs";

const ROOT_COLOUR = "#3366cc";
const SQUARE = 200;
// Half-transparent red over the root colour.
const BLENDED = rgb(ROOT_COLOUR).map((c, i) =>
  Math.round(([255, 0, 0][i] + c) / 2),
);

// Resolves after the page has drawn at least one frame since the call.
const FRAMES = `const frame = () => new Promise((r) => requestAnimationFrame(() => r()));`;

// Each way a desk window is drawn: the mode this machine gets without a GPU
// (direct, with the page drawing the desktop picture opaquely), the
// composited mode a GPU gets, and direct drawing while the file manager's
// desktop icons are shown, when the page must let the desktop through.
const CASES = [
  { name: "drawn directly", env: {}, iconsHidden: true, state: "opaque" },
  {
    name: "composited",
    env: { WEBKIT_FORCE_COMPOSITING_MODE: "1" },
    iconsHidden: true,
    state: "drawn",
  },
  {
    name: "drawn directly, the file manager's icons shown",
    env: {},
    iconsHidden: false,
    state: "none",
  },
];

for (const drawing of CASES) {
  test(`a desk window's page leaves no stale pixels and keeps its translucency: ${drawing.name}`, async (t) => {
    const screen = await startDeskScreen({
      background: (display) => x(display, X_CLIENT, ["root", ROOT_COLOUR]),
      env: drawing.env,
    });
    if (screen.skip) return t.skip(screen.skip);
    const { probe, shoot } = screen;
    const shot = (what) =>
      `desk-drawing-${drawing.name.replace(/[^a-z]+/g, "-")}-${what}`;
    try {
      if (!drawing.iconsHidden) {
        await probe.run(
          "desk-0",
          `return window.webkit.messageHandlers.corvastel.postMessage(JSON.stringify(
             { command: "set_windows_icons_hidden", args: { hidden: false } }))`,
        );
      }
      // The page has settled once its backdrop is in the state of this mode.
      assert.ok(
        await probe.pageReady(
          "desk-0",
          `.desk-backdrop[data-state="${drawing.state}"]`,
        ),
        `the desk page's backdrop reaches the state ${drawing.state}`,
      );
      await probe.run(
        "desk-0",
        `const square = document.createElement("div");
         square.id = "drawing-probe";
         square.style.cssText =
           "position:fixed;left:100px;top:100px;width:${SQUARE}px;height:${SQUARE}px;" +
           "background:rgba(255,0,0,0.5);z-index:10000";
         document.body.append(square);
         return true;`,
      );
      const showsSquareAt = async (left) =>
        near(
          (await shoot()).at(left + SQUARE / 2, 100 + SQUARE / 2),
          BLENDED,
          4,
        );
      assert.ok(
        await waitFor(() => showsSquareAt(100), { tries: 120, delay: 250 }),
        "the translucent square is drawn over the root",
      );

      // Moved 200 px to the right by script: where it was shows the root again.
      await probe.run(
        "desk-0",
        `document.getElementById("drawing-probe").style.left = "300px"; return true;`,
      );
      assert.ok(
        await waitFor(() => showsSquareAt(300), { tries: 120, delay: 250 }),
        "the square is drawn at its new place",
      );
      const moved = await shoot(shot("moved"));
      const root = rgb(ROOT_COLOUR);
      for (let py = 100; py < 100 + SQUARE; py += 10) {
        for (let px = 100; px < 300; px += 10) {
          assert.ok(
            near(moved.at(px, py), root),
            `the root shows again at ${px},${py} where the square was, not ` +
              `${moved.at(px, py)} (out/screenshots/${shot("moved")}.png)`,
          );
        }
      }

      // A hundred repaints of the square in place, each in a frame of its own.
      await probe.run(
        "desk-0",
        `${FRAMES}
         const square = document.getElementById("drawing-probe");
         for (let i = 0; i < 100; i++) {
           square.style.background = i % 2 ? "rgba(255,0,0,0.5)" : "rgba(255,0,0,0.49)";
           await frame();
           await frame();
         }
         square.style.background = "rgba(255,0,0,0.5)";
         await frame();
         await frame();
         return true;`,
      );
      const inside = [
        [310, 110],
        [400, 200],
        [490, 290],
      ];
      const keepsColour = (screenshot) =>
        inside.every(([px, py]) => near(screenshot.at(px, py), BLENDED, 4));
      await waitFor(async () => keepsColour(await shoot()), {
        tries: 20,
        delay: 250,
      });
      const repainted = await shoot(shot("repainted"));
      for (const [px, py] of inside) {
        assert.ok(
          near(repainted.at(px, py), BLENDED, 4),
          `the square keeps its translucent colour ${BLENDED} at ${px},${py} ` +
            `after 100 repaints, not ${repainted.at(px, py)} ` +
            `(out/screenshots/${shot("repainted")}.png)`,
        );
      }
    } finally {
      await screen.stop();
    }
  });
}
