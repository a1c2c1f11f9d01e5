// A game nobody can see pauses: the aquarium in a widget fence of the
// product's own desk window (WebKitGTK, on Xvfb with openbox) stops drawing
// while another program's window lies over all of the fence or the screen
// saver has blanked the screen, and draws again, caught up, once it shows. A
// window over part of the fence leaves it running.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { waitFor } from "./support/host.mjs";
import { startDisplay } from "./support/display.mjs";
import { fence, prepareHome } from "./support/desk.mjs";
import { startProbe } from "./support/probe.mjs";
import { APP_ID } from "./support/store.mjs";
import { startXClient } from "./support/xserver.mjs";

// The fence, in the desk window's coordinates (the window covers the screen).
const FENCE = { x: 200, y: 120, w: 420, h: 280 };

let screen;
let prepared;
let probe;

before(async () => {
  screen = await startDisplay({ windowManager: true });
  prepared = prepareHome(["a.txt"]);
  const store = join(prepared.config, APP_ID);
  mkdirSync(store, { recursive: true });
  const aquarium = fence("aq", {
    kind: "widget",
    widget: "aquarium",
    ...FENCE,
  });
  writeFileSync(
    join(store, "layout.json"),
    JSON.stringify({
      version: 1,
      hidden: false,
      loose: {},
      fences: [aquarium],
    }),
  );
  writeFileSync(
    join(store, "settings.json"),
    JSON.stringify({ version: 1, welcomed: true }),
  );
  probe = await startProbe({
    home: prepared.home,
    env: { ...prepared.env, DISPLAY: screen.display },
  });
  assert.ok(
    await probe.pageReady("desk-0", '[data-fence="aq"] canvas'),
    "no aquarium",
  );
});

after(async () => {
  await probe?.stop();
  await screen?.stop();
  if (prepared) rmSync(prepared.home, { recursive: true, force: true });
});

// Whether the tank's picture changes within a second: the fish always move
// while the game runs.
const drawing = () =>
  probe.run(
    "desk-0",
    `const canvas = document.querySelector('[data-fence="aq"] canvas');
     const first = canvas.toDataURL();
     await new Promise((resolve) => setTimeout(resolve, 1000));
     return canvas.toDataURL() !== first;`,
  );

/** Waits until the game draws (`expected` true) or has stopped drawing. */
async function expectDrawing(expected, what) {
  const settled = await waitFor(async () => (await drawing()) === expected, {
    tries: 20,
    delay: 100,
  });
  assert.ok(
    settled,
    `${what}: the game ${expected ? "does not draw" : "draws on"}`,
  );
}

const xset = (...args) =>
  execFileSync("xset", args, {
    env: { ...process.env, DISPLAY: screen.display },
  });

test("a game runs while it shows and pauses while nothing of it can be seen", async () => {
  await expectDrawing(true, "shown");
  for (const { what, windows, expected } of [
    {
      what: "a window over part of the fence",
      windows: [[FENCE.x + 100, FENCE.y + 50, 200, 150]],
      expected: true,
    },
    {
      what: "a window over all of the fence",
      windows: [[FENCE.x - 40, FENCE.y - 40, FENCE.w + 80, FENCE.h + 80]],
      expected: false,
    },
    {
      what: "two windows side by side over all of it",
      windows: [
        [FENCE.x - 20, FENCE.y - 40, 240, FENCE.h + 80],
        [FENCE.x + 200, FENCE.y - 40, 260, FENCE.h + 80],
      ],
      expected: false,
    },
  ]) {
    const clients = [];
    try {
      for (const [x, y, w, h] of windows)
        clients.push(
          await startXClient(screen.display, [
            "normal",
            ...[x, y, w, h].map(String),
          ]),
        );
      await expectDrawing(expected, what);
    } finally {
      for (const client of clients) await client.stop();
    }
    await expectDrawing(true, `${what}, closed again`);
  }
});

test("a game pauses while the screen saver blanks the screen", async () => {
  await expectDrawing(true, "before the saver");
  try {
    xset("s", "activate");
    await expectDrawing(false, "the saver on");
  } finally {
    xset("s", "reset");
  }
  await expectDrawing(true, "the saver off");
});
