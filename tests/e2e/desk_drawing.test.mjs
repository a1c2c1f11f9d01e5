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

test("a dragged tile's ghost and its shadow leave nothing behind along the pointer's path", async (t) => {
  const screen = await startDeskScreen({
    background: (display) => x(display, X_CLIENT, ["root", ROOT_COLOUR]),
  });
  if (screen.skip) return t.skip(screen.skip);
  const { probe, shoot, display, desk } = screen;
  const name = "desk-drawing-ghost-path";
  const xdo = (...args) => x(display, "xdotool", args.map(String));
  try {
    assert.ok(
      await probe.pageReady("desk-0", '.desk-backdrop[data-state="opaque"]'),
      "the desk page draws the desktop picture",
    );
    assert.ok(
      await probe.pageReady("desk-0", '[data-drop="bin"]'),
      "the Trash tile is drawn",
    );
    const from = await probe.run(
      "desk-0",
      `const r = document.querySelector('[data-drop="bin"]').getBoundingClientRect();
       return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2) };`,
    );
    const root = rgb(ROOT_COLOUR);
    // Along the top of the window, clear of the welcome card.
    const to = { x: from.x + 600, y: from.y + 60 };
    const steps = 20;
    await xdo("mousemove", desk.x + from.x, desk.y + from.y);
    await xdo("mousedown", 1);
    try {
      for (let i = 1; i <= steps; i++) {
        const px = Math.round(from.x + ((to.x - from.x) * i) / steps);
        const py = Math.round(from.y + ((to.y - from.y) * i) / steps);
        await xdo("mousemove", desk.x + px, desk.y + py);
        // Each place is drawn before the ghost moves on.
        assert.ok(
          await waitFor(() =>
            probe.run(
              "desk-0",
              `${FRAMES}
               const icon = document.querySelector(".ghost img");
               if (!icon) return false;
               const r = icon.getBoundingClientRect();
               if (r.x + r.width / 2 !== ${px} || r.y + r.height / 2 !== ${py}) return false;
               await frame();
               await frame();
               return true;`,
            ),
          ),
          `the ghost follows the pointer to ${px},${py}`,
        );
      }
      // Everywhere the ghost has been, away from the tile's own cell and
      // from where the ghost is now, the root shows again.
      const staleIn = (screenshot) => {
        const stale = [];
        for (let py = from.y - 40; py <= to.y + 60; py += 4) {
          for (let px = from.x - 40; px <= to.x + 60; px += 4) {
            const onTile = px < 120 && py < 120;
            const onGhost =
              Math.abs(px - to.x) < 100 && Math.abs(py - to.y) < 100;
            if (px < 0 || py < 0 || onTile || onGhost) continue;
            if (!near(screenshot.at(px, py), root))
              stale.push(`${px},${py}: ${screenshot.at(px, py)}`);
          }
        }
        return stale;
      };
      // A loaded machine may put the last frames on screen a little late.
      await waitFor(async () => staleIn(await shoot()).length === 0, {
        tries: 20,
        delay: 250,
      });
      const stale = staleIn(await shoot(name));
      assert.deepEqual(
        stale.slice(0, 10),
        [],
        `${stale.length} points along the path still show the ghost (out/screenshots/${name}.png)`,
      );
    } finally {
      await xdo("mouseup", 1);
    }
  } finally {
    await screen.stop();
  }
});

// However the root is painted and whether or not anything composites the
// screen, a rubber band drawn and let go leaves the screen as it was: where
// nothing composites, the page covers its window itself (the published
// desktop picture, else a plain colour) instead of leaving it transparent;
// without a GPU it does so under a compositor too when no picture is
// published, as a page composited in software there kept the band's first
// frame on the screen now and then.
const BANDS = [
  {
    name: "no compositor, a plain root that publishes no picture",
    background: (display) => x(display, "xsetroot", ["-solid", ROOT_COLOUR]),
    compositor: false,
    state: "opaque",
  },
  {
    name: "no compositor, a published desktop picture",
    background: (display) => x(display, X_CLIENT, ["root", ROOT_COLOUR]),
    compositor: false,
    state: "opaque",
  },
  {
    name: "a compositor, a plain root that publishes no picture",
    background: (display) => x(display, "xsetroot", ["-solid", ROOT_COLOUR]),
    compositor: true,
    state: "opaque",
  },
];

for (const band of BANDS) {
  test(`a rubber band leaves nothing behind: ${band.name}`, async (t) => {
    const screen = await startDeskScreen({
      background: band.background,
      compositor: band.compositor,
    });
    if (screen.skip) return t.skip(screen.skip);
    const { probe, shoot, display, desk } = screen;
    const name = `desk-drawing-band-${band.name.replace(/[^a-z]+/g, "-")}`;
    const xdo = (...args) => x(display, "xdotool", args.map(String));
    // A bare part of the desk, clear of the tiles at the top left, the
    // welcome card at the bottom right and the notices at the bottom.
    const area = { x: 300, y: 300, w: 200, h: 200 };
    try {
      assert.ok(
        await probe.pageReady(
          "desk-0",
          `.desk-backdrop[data-state="${band.state}"]`,
        ),
        `the desk page's backdrop reaches the state ${band.state}`,
      );
      // The welcome card has risen into place.
      await probe.run(
        "desk-0",
        `${FRAMES} await new Promise((r) => setTimeout(r, 1000));
         await frame(); await frame(); return true;`,
      );
      const before = await shoot(`${name}-before`);
      await xdo("mousemove", desk.x + area.x, desk.y + area.y);
      await xdo("mousedown", 1);
      try {
        for (let i = 1; i <= 10; i++) {
          await xdo(
            "mousemove",
            desk.x + area.x + (area.w * i) / 10,
            desk.y + area.y + (area.h * i) / 10,
          );
        }
        assert.ok(
          await waitFor(() =>
            probe.run(
              "desk-0",
              `return document.querySelector(".marquee") !== null;`,
            ),
          ),
          "the rubber band is drawn",
        );
      } finally {
        await xdo("mouseup", 1);
      }
      const changedIn = (screenshot) => {
        let changed = 0;
        for (let py = area.y - 4; py < area.y + area.h + 4; py++) {
          for (let px = area.x - 4; px < area.x + area.w + 4; px++) {
            if (!near(screenshot.at(px, py), before.at(px, py))) changed++;
          }
        }
        return changed;
      };
      // A loaded machine may put the last frames on screen a little late.
      await waitFor(async () => changedIn(await shoot()) === 0, {
        tries: 10,
        delay: 250,
      });
      const changed = changedIn(await shoot(`${name}-after`));
      assert.equal(
        changed,
        0,
        `${changed} pixels of the band's area still differ after letting go ` +
          `(out/screenshots/${name}-after.png)`,
      );
    } finally {
      await screen.stop();
    }
  });
}
