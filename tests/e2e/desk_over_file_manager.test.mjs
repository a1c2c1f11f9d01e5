// A file manager drawing the desktop (the real pcmanfm) with its icons shown:
// the desk window stays over the file manager's desktop window and under
// ordinary windows whenever that window is mapped, raised or made anew, so
// the screen keeps showing the desk's fences.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { ROOT, PRODUCT_EXE, startHost, waitFor } from "./support/host.mjs";
import { command } from "./support/http.mjs";
import { startDisplay, x } from "./support/display.mjs";
import { fence, prepareHome } from "./support/desk.mjs";
import { APP_ID } from "./support/store.mjs";
import { geometry, startXClient } from "./support/xserver.mjs";
import {
  fileManagerDesktop,
  stackingOrder,
  startFileManager,
  watchStacking,
} from "./support/file_manager.mjs";

const SHOTS = join(ROOT, "out", "screenshots");
const FILE_MANAGER_COLOUR = [0xcc, 0x33, 0x66];
const NORMAL_COLOUR = [0xaa, 0x33, 0x33]; // the x_client fixture's normal window
// The fence, in the desk window's coordinates (the window covers the screen).
const FENCE = { x: 200, y: 80, w: 420, h: 300 };

const hex = (rgb) =>
  "#" + rgb.map((c) => c.toString(16).padStart(2, "0")).join("");
const near = (a, b, tolerance = 8) =>
  a.every((value, i) => Math.abs(value - b[i]) <= tolerance);

/** The whole screen: at(x, y) -> [r, g, b]; also saved as out/screenshots/<name>.png. */
async function shoot(display, name) {
  mkdirSync(SHOTS, { recursive: true });
  const raw = await new Promise((resolve, reject) =>
    execFile(
      "import",
      ["-window", "root", "-depth", "8", "rgb:-"],
      {
        env: { ...process.env, DISPLAY: display },
        encoding: "buffer",
        maxBuffer: 64 << 20,
      },
      (error, stdout) => (error ? reject(error) : resolve(stdout)),
    ),
  );
  const width = 1280;
  const rawFile = join(SHOTS, `${name}.rgb`);
  writeFileSync(rawFile, raw);
  x(display, "convert", [
    "-size",
    `${width}x800`,
    "-depth",
    "8",
    `rgb:${rawFile}`,
    join(SHOTS, `${name}.png`),
  ]);
  rmSync(rawFile, { force: true });
  return (px, py) => {
    const i = (py * width + px) * 3;
    return [raw[i], raw[i + 1], raw[i + 2]];
  };
}

// Points in the fence's header, clear of its title and buttons, and a point
// beside the fence where the desk draws nothing.
const HEADER_POINTS = [
  [FENCE.x + 120, FENCE.y + 12],
  [FENCE.x + 260, FENCE.y + 20],
];
const BESIDE = [FENCE.x + FENCE.w + 40, FENCE.y + 40];

/**
 * What the screen shows: "desk" when the fence's header is drawn where it
 * lies and the normal window covers the desk, else what is there instead.
 */
async function seen(display, normal, name) {
  const at = await shoot(display, name);
  const header = HEADER_POINTS.map(([px, py]) => at(px, py));
  const beside = at(...BESIDE);
  const inNormal = at(
    normal.x + normal.width / 2,
    normal.y + normal.height / 2,
  );
  const fenceDrawn = header.every(
    (colour) => !near(colour, FILE_MANAGER_COLOUR) && !near(colour, beside, 12),
  );
  if (fenceDrawn && near(inNormal, NORMAL_COLOUR)) return "desk";
  return (
    `fence header ${header.map(hex).join(" ")} beside it ${hex(beside)}, ` +
    `normal window ${hex(inNormal)}`
  );
}

/**
 * Whether the window manager stacks the desk window over every desktop
 * window of the file manager and under the normal window; else the stack.
 */
async function stackedInPlace(display, normalId) {
  const stack = await stackingOrder(display);
  const desk = stack.findIndex((w) => w.role === "desk-0");
  const fileManager = stack.findLastIndex(
    (w) => w.desktop && !w.role?.startsWith("desk-"),
  );
  const normal = stack.findIndex((w) => w.id === normalId);
  if (desk > fileManager && desk < normal) return "in place";
  return stack
    .map(
      (w) =>
        w.role ??
        (w.desktop ? "file manager" : w.id === normalId ? "normal" : w.id),
    )
    .join(" < ");
}

test("the desk stays over a file manager's shown desktop and under ordinary windows", async () => {
  const screen = await startDisplay({ windowManager: true });
  const { display } = screen;
  const prepared = prepareHome([]);
  let fileManager = startFileManager(display, hex(FILE_MANAGER_COLOUR));
  let host;
  let normalClient;
  try {
    assert.ok(
      await waitFor(
        async () => (await fileManagerDesktop(display)) !== undefined,
      ),
      "pcmanfm draws the desktop",
    );
    normalClient = await startXClient(display, [
      "normal",
      "700",
      "300",
      "300",
      "200",
    ]);
    // The desk's documents as a page left them: one fence, the welcome seen.
    const documents = join(prepared.config, APP_ID);
    mkdirSync(documents, { recursive: true });
    const layout = {
      version: 1,
      hidden: false,
      loose: {},
      fences: [fence("work", { title: "Work", ...FENCE, hue: 210 })],
    };
    writeFileSync(join(documents, "layout.json"), JSON.stringify(layout));
    writeFileSync(
      join(documents, "settings.json"),
      JSON.stringify({ locale: "en", welcomed: true }),
    );
    host = await startHost({
      exe: PRODUCT_EXE,
      home: prepared.home,
      env: { ...prepared.env, DISPLAY: display },
    });
    const normal = await geometry(display, normalClient.id);
    const expectDesk = async (what, name) => {
      let stack;
      let screen;
      const ok = await waitFor(
        async () =>
          (stack = await stackedInPlace(display, normalClient.id)) ===
            "in place" &&
          (screen = await seen(display, normal, name)) === "desk",
        { tries: 120, delay: 250 },
      );
      assert.ok(
        ok,
        `${what}: stacked ${stack}, the screen shows ${screen} ` +
          `(out/screenshots/${name}.png)`,
      );
    };

    // The icons hidden (the default): the file manager's desktop is unmapped.
    await expectDesk("icons hidden", "desk-file-manager-hidden");

    // The icons shown: the file manager's desktop is mapped again.
    const { status } = await command(host, "set_windows_icons_hidden", {
      hidden: false,
    });
    assert.equal(status, 200);
    assert.ok(
      await waitFor(
        async () => (await fileManagerDesktop(display)) !== undefined,
      ),
      "the file manager's desktop is managed again",
    );
    await expectDesk("icons shown", "desk-file-manager-shown");

    // The file manager raises its desktop window; the manager has acted on
    // it once it has rewritten its stacking list.
    const restacks = watchStacking(display);
    try {
      assert.ok(
        await waitFor(restacks.started),
        "the stacking list is watched",
      );
      x(display, "xdotool", [
        "windowraise",
        String(await fileManagerDesktop(display)),
      ]);
      assert.ok(await waitFor(() => restacks.count() > 0), "the raise is done");
    } finally {
      await restacks.stop();
    }
    await expectDesk("file manager raised", "desk-file-manager-raised");

    // The file manager starts again and makes its desktop window anew.
    await fileManager.stop();
    assert.ok(
      await waitFor(
        async () => (await fileManagerDesktop(display)) === undefined,
      ),
      "the file manager's desktop is gone",
    );
    fileManager = startFileManager(display, hex(FILE_MANAGER_COLOUR));
    assert.ok(
      await waitFor(
        async () => (await fileManagerDesktop(display)) !== undefined,
      ),
      "pcmanfm draws the desktop again",
    );
    await expectDesk("file manager restarted", "desk-file-manager-restarted");
  } finally {
    if (host) await host.stop();
    await normalClient?.stop();
    await fileManager.stop();
    await screen.stop();
    rmSync(prepared.home, { recursive: true, force: true });
  }
});
