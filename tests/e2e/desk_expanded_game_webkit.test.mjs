// The enlarged game in the product's own desk window (WebKitGTK, the engine
// users run) under a window manager, driven with real keys and pointer: the
// overlay keeps the keyboard while it is open, and the enlarge button's
// tooltip leaves with the button.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { ROOT, waitFor } from "./support/host.mjs";
import { x } from "./support/display.mjs";
import { fence, prepareHome } from "./support/desk.mjs";
import { startDeskWindow } from "./support/desk_window.mjs";
import { APP_ID } from "./support/store.mjs";
import { storedIdleWar } from "./support/idlewar.mjs";

const SHOTS = join(ROOT, "out", "screenshots");

/** A desk with an aquarium and an idle war fence side by side, both saved. */
function seed() {
  const prepared = prepareHome([]);
  const dir = join(prepared.config, APP_ID);
  mkdirSync(dir, { recursive: true });
  const write = (name, value) =>
    writeFileSync(join(dir, `${name}.json`), JSON.stringify(value));
  write("settings", { version: 1, locale: "en", welcomed: true });
  write("layout", {
    version: 1,
    hidden: false,
    loose: {},
    fences: [
      fence("aq", {
        kind: "widget",
        widget: "aquarium",
        title: "Tank",
        x: 60,
        y: 80,
        w: 420,
        h: 280,
      }),
      fence("iw", {
        kind: "widget",
        widget: "idlewar",
        title: "War",
        x: 620,
        y: 80,
        w: 420,
        h: 280,
      }),
    ],
  });
  write("game-aq", {
    version: 1,
    lastSeen: Date.now(),
    created: Date.now() - 3_600_000,
    pearls: 12,
    fish: [
      { id: 1, species: "knubbis", x: 200, y: 150, hunger: 0.5, mood: 0.8 },
    ],
  });
  write("game-iw", storedIdleWar());
  return prepared;
}

async function startDesk(t) {
  mkdirSync(SHOTS, { recursive: true });
  const desk = await startDeskWindow(t, seed(), ".aquarium.compact .expand");
  assert.ok(
    await desk.probe.pageReady("desk-0", ".idlewar .expand"),
    "the idle war is drawn",
  );
  desk.xdo("windowactivate", "--sync", desk.win.id);
  const screenshot = (name) =>
    execFileSync("import", ["-window", "root", join(SHOTS, `${name}.png`)], {
      env: { ...process.env, DISPLAY: desk.screen.display },
    });
  return { ...desk, screenshot };
}

/** The mapped tooltip windows on the display. */
function shownTooltips(display) {
  const ids = (x(display, "xwininfo", ["-root", "-children"]) ?? "")
    .split("\n")
    .map((line) => /^\s+(0x[0-9a-f]+)/.exec(line)?.[1])
    .filter(Boolean);
  return ids.filter(
    (id) =>
      (x(display, "xprop", ["-id", id, "_NET_WM_WINDOW_TYPE"]) ?? "").includes(
        "TOOLTIP",
      ) && (x(display, "xwininfo", ["-id", id]) ?? "").includes("IsViewable"),
  );
}

// In the page: the element with the keyboard focus, named with a number of
// its own so that two alike are told apart, and whether it lies in the
// enlarged game's overlay.
const FOCUSED = `const el = document.activeElement;
  el.dataset.seen ??= String((window.seenElements = (window.seenElements ?? 0) + 1));
  return {
    name: el.tagName + "." + el.className + " " + (el.getAttribute("aria-label") ?? el.textContent.trim().slice(0, 20)) + " #" + el.dataset.seen,
    inOverlay: el.closest('[role="dialog"][aria-modal="true"]') !== null,
    overlays: document.querySelectorAll('[role="dialog"][aria-modal="true"]').length,
    warExpanded: document.querySelector(".idlewar.expanded") !== null,
  };`;

test(
  "the enlarged game keeps the keyboard until it closes, then gives it back",
  { timeout: 300_000 },
  async (t) => {
    const { xdo, inPage, screenshot } = await startDesk(t);
    const focused = () => inPage(FOCUSED);

    // Space on the aquarium's enlarge button opens it over the window, with
    // the keyboard inside it.
    await inPage(
      `document.querySelector(".aquarium.compact .expand").focus(); return true`,
    );
    xdo("key", "space");
    assert.ok(
      await waitFor(() =>
        inPage(
          `return document.querySelector('[role="dialog"] .aquarium.expanded .aquarium-close') !== null &&
             document.activeElement.closest('[role="dialog"]') !== null`,
        ),
      ),
      "the enlarged aquarium has the keyboard",
    );

    // Tab, then Shift+Tab, go round the overlay's controls and come back to
    // where they started without ever reaching the desk behind (the idle
    // war's enlarge button is the next control after the overlay's last and
    // before its first in the document).
    for (const key of ["Tab", "shift+Tab"]) {
      const seen = [];
      for (let i = 0; i < 60; i++) {
        const before = await focused();
        xdo("key", key);
        let now;
        assert.ok(
          await waitFor(
            async () => (now = await focused()).name !== before.name,
          ),
          `${key} moves the focus from ${before.name}`,
        );
        assert.ok(
          now.inOverlay,
          `${key} keeps the focus in the overlay: ${now.name}`,
        );
        assert.equal(now.overlays, 1);
        assert.equal(now.warExpanded, false);
        seen.push(now.name);
        if (seen.length > 1 && now.name === seen[0]) break;
      }
      assert.equal(
        seen.at(-1),
        seen[0],
        `${key} comes round: ${seen.join(", ")}`,
      );
      assert.ok(
        seen.length >= 4,
        `${key} visits the controls: ${seen.join(", ")}`,
      );
    }
    // The desk behind is out of reach even for the page's own focus calls.
    assert.equal(
      await inPage(
        `const behind = document.querySelector(".idlewar .expand");
         behind.focus();
         return document.activeElement === behind;`,
      ),
      false,
    );
    screenshot("expanded-game-focus-webkit");

    // Escape closes it, and the keyboard is back on the aquarium's enlarge
    // button, drawn afresh with the compact game.
    xdo("key", "Escape");
    assert.ok(
      await waitFor(() =>
        inPage(
          `return document.querySelector('[role="dialog"]') === null &&
             document.activeElement === document.querySelector(".aquarium.compact .expand")`,
        ),
      ),
      "the focus goes back to the enlarge button",
    );
    assert.equal(
      await inPage(
        `return document.querySelector(".idlewar.expanded") === null`,
      ),
      true,
    );
  },
);

test(
  "the enlarge button's tooltip does not outlive the press that opened the game",
  { timeout: 300_000 },
  async (t) => {
    const { xdo, inPage, screen, win, screenshot } = await startDesk(t);
    const centre = async (selector) => {
      const c = await inPage(
        `const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
         return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`,
      );
      return [String(Math.round(win.x + c.x)), String(Math.round(win.y + c.y))];
    };
    const [bx, by] = await centre(".aquarium.compact .expand");
    xdo("mousemove", String(Number(bx) - 40), by);
    // The page is busy when the pointer reaches the button (as on a loaded
    // machine), so the engine names the button's tooltip only after the
    // click has been pressed.
    await inPage(
      `document.addEventListener("pointermove", () => {
         const end = performance.now() + 600;
         while (performance.now() < end);
       }, { capture: true, once: true });
       return true;`,
    );
    xdo("mousemove", bx, by);
    xdo("click", "1");
    assert.ok(
      await waitFor(() =>
        inPage(`return document.querySelector(".aquarium.expanded") !== null`),
      ),
      "the click enlarges the aquarium",
    );
    // A late tooltip shows half a second after the engine names it; this
    // looks for one well past that.
    const late = await waitFor(() => shownTooltips(screen.display).length > 0, {
      tries: 12,
      delay: 250,
    });
    screenshot("expanded-game-tooltip-webkit");
    assert.equal(late, false, "no tooltip over the enlarged game");

    // Tooltips come back with the pointer: the close button shows its own
    // once the pointer goes to it.
    const [cx, cy] = await centre('[role="dialog"] .aquarium-close');
    for (let step = 4; step >= 0; step--) {
      xdo("mousemove", String(Number(cx) - 10 * step), cy);
      await inPage(`return true`);
    }
    assert.ok(
      await waitFor(() => shownTooltips(screen.display).length > 0, {
        tries: 120,
        delay: 250,
      }),
      "the close button's tooltip",
    );
  },
);
