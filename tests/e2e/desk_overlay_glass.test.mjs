// The desk's overlays (its menu and search palette) in a window drawn
// directly, where the web view draws no backdrop filter: their glass must
// still hide what lies under it, as a blur would, instead of letting the
// page's own content show through sharp.
import { test } from "node:test";
import assert from "node:assert/strict";
import { waitFor } from "./support/host.mjs";
import { startDeskScreen, near } from "./support/desk_screen.mjs";
import { x } from "./support/xserver.mjs";

const ROOT_COLOUR = "#3a6b7e";

// In the page: the rectangle of the overlay and two points on its bare
// glass, `over` above `beside`; the first is where page content is put.
const OVERLAYS = [
  {
    name: "desktop menu",
    selector: '[role="menu"]',
    open: (xdo) => xdo("mousemove", "200", "200", "click", "3"),
    // Right of the labels, in the rows "New fence" and "Refresh".
    points: `const items = [...el.querySelectorAll('[role="menuitem"]')];
      const row = (text) => items.find((i) => i.textContent.includes(text)).getBoundingClientRect();
      const x = Math.round(r.right - 12);
      const a = row("New fence"), b = row("Refresh");
      return { x, over: Math.round(a.top + a.height / 2), beside: Math.round(b.top + b.height / 2) };`,
  },
  {
    name: "search palette",
    selector: ".palette",
    open: (xdo) => xdo("key", "ctrl+space"),
    // Right of the placeholder (in the field's frame) and right of the footer's hint.
    points: `const a = el.querySelector(".field").getBoundingClientRect();
      const b = el.querySelector("footer").getBoundingClientRect();
      return { x: Math.round(r.right - 30), over: Math.round(a.top + a.height / 2), beside: Math.round(b.top + b.height / 2) };`,
  },
];

test("the desk's overlays hide the page under their glass where no backdrop filter is drawn", async (t) => {
  const screen = await startDeskScreen({
    background: (display) => x(display, "hsetroot", ["-solid", ROOT_COLOUR]),
  });
  if (screen.skip) return t.skip(screen.skip);
  const { probe, shoot, display, desk } = screen;
  const xdo = (...args) => x(display, "xdotool", args);
  try {
    assert.ok(
      await probe.pageReady("desk-0", '.desk-backdrop[data-state="opaque"]'),
      "the window is drawn directly, over the desktop picture",
    );
    assert.equal(
      await probe.run(
        "desk-0",
        `return getComputedStyle(document.documentElement).getPropertyValue("--glass-filter")`,
      ),
      "none",
      "this drawing mode has no backdrop filter",
    );
    for (const overlay of OVERLAYS) {
      await xdo("windowactivate", "--sync", String(desk.id));
      await overlay.open(xdo);
      const selector = JSON.stringify(overlay.selector);
      const ready = () =>
        probe.run(
          "desk-0",
          `const el = document.querySelector(${selector});
           if (!el) return false;
           return Promise.all(document.getAnimations().map((a) => a.finished)).then(() => true);`,
        );
      assert.ok(
        await waitFor(ready, { tries: 80, delay: 250 }),
        `the ${overlay.name} opens`,
      );
      const at = await probe.run(
        "desk-0",
        `const el = document.querySelector(${selector});
         const r = el.getBoundingClientRect();
         ${overlay.points}`,
      );
      // White page content under the first point only, reaching out beside
      // the overlay, where it shows that it has been drawn.
      await probe.run(
        "desk-0",
        `const square = document.createElement("div");
         square.id = "under-overlay";
         square.style.cssText = "position:fixed;background:#fff;" +
           "left:${at.x - 40}px;top:${at.over - 10}px;width:120px;height:20px";
         document.querySelector("main").append(square);
         return true;`,
      );
      const outside = at.x + 60;
      const name = `desk-overlay-glass-${overlay.name.replace(/ /g, "-")}`;
      let shot;
      assert.ok(
        await waitFor(
          async () =>
            (shot = await shoot()).at(outside, at.over).every((c) => c > 150),
          { tries: 80, delay: 250 },
        ),
        `the white content is drawn beside the ${overlay.name}`,
      );
      shot = await shoot(name);
      assert.ok(
        near(shot.at(at.x, at.over), shot.at(at.x, at.beside), 3),
        `the white content under the ${overlay.name} does not show through its ` +
          `glass: ${shot.at(at.x, at.over)} over it, ${shot.at(at.x, at.beside)} ` +
          `beside it (out/screenshots/${name}.png)`,
      );
      await probe.run(
        "desk-0",
        `document.getElementById("under-overlay").remove(); return true;`,
      );
      await xdo("key", "Escape");
      assert.ok(
        await waitFor(
          async () =>
            !(await probe.run(
              "desk-0",
              `return document.querySelector(${selector}) !== null`,
            )),
          { tries: 80, delay: 250 },
        ),
        `Escape closes the ${overlay.name}`,
      );
    }
  } finally {
    await screen.stop();
  }
});
