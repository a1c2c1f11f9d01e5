// A desktop for looking at what a desk window puts on the screen: Xorg with
// the dummy driver at 1280x1024, a root background, openbox, xcompmgr (unless
// asked not to), and the probe build of the product, whose pages tests can
// run script in. Screenshots are taken of the screen as it was drawn.
import { execFile } from "node:child_process";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { ROOT, waitFor } from "./host.mjs";
import { startProbe } from "./probe.mjs";
import {
  startXorg,
  startOpenbox,
  startCompositor,
  randr,
  deskWindows,
  x,
} from "./xserver.mjs";

export const SHOTS = join(ROOT, "out", "screenshots");

/** "#rrggbb" as [r, g, b]. */
export function rgb(hex) {
  return [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
}

/**
 * Starts the desktop. `background(display)` sets the root background;
 * `env` is added to the product's environment; `compositor` false leaves the
 * screen without a compositing manager. Resolves { skip } when Xorg cannot
 * run here, else { display, probe, desk, shoot, stop }.
 */
export async function startDeskScreen({
  background,
  env = {},
  compositor = true,
}) {
  const server = await startXorg();
  if (server.skip) return { skip: server.skip };
  const { display } = server;
  const cleanups = [() => server.stop()];
  const stop = async () => {
    for (const cleanup of cleanups) await cleanup();
  };
  try {
    await randr(display, ["--output", "DUMMY0", "--mode", "1280x1024"]);
    await background(display);
    const wm = await startOpenbox(display);
    cleanups.unshift(() => wm.stop());
    if (compositor) {
      const manager = startCompositor(display);
      cleanups.unshift(() => manager.stop());
    }
    const probe = await startProbe({
      env: { DISPLAY: display, LANG: "C", ...env },
    });
    cleanups.unshift(() => probe.stop());
    let desk;
    const mapped = await waitFor(
      async () => (desk = (await deskWindows(display))["desk-0"]) !== undefined,
      { tries: 100, delay: 200 },
    );
    if (!mapped) throw new Error("no desk window");
    if (!(await probe.pageReady("desk-0", "main")))
      throw new Error("the desk page did not load");
    mkdirSync(SHOTS, { recursive: true });
    /**
     * The desk window's area of the screen: { width, height, at(x, y) ->
     * [r, g, b] }; with a name, also saved as out/screenshots/<name>.png.
     */
    const shoot = (name) => shootWindow(display, desk, name);
    return { display, probe, desk, shoot, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}

/**
 * The area of the screen of `display` under `box` ({ x, y, width, height }):
 * { width, height, at(x, y) -> [r, g, b] }; with a name, also saved as
 * out/screenshots/<name>.png.
 */
export async function shootWindow(display, box, name) {
  const crop = `${box.width}x${box.height}+${box.x}+${box.y}`;
  const raw = await new Promise((resolve, reject) =>
    execFile(
      "import",
      ["-window", "root", "-crop", crop, "-depth", "8", "rgb:-"],
      {
        env: { ...process.env, DISPLAY: display },
        encoding: "buffer",
        maxBuffer: 64 << 20,
      },
      (error, stdout) => (error ? reject(error) : resolve(stdout)),
    ),
  );
  if (name) {
    mkdirSync(SHOTS, { recursive: true });
    const file = join(SHOTS, `${name}.png`);
    const rawFile = `${file}.rgb`;
    writeFileSync(rawFile, raw);
    await x(display, "convert", [
      "-size",
      `${box.width}x${box.height}`,
      "-depth",
      "8",
      `rgb:${rawFile}`,
      file,
    ]);
    rmSync(rawFile, { force: true });
  }
  const at = (px, py) => {
    const i = (py * box.width + px) * 3;
    return [raw[i], raw[i + 1], raw[i + 2]];
  };
  return { width: box.width, height: box.height, at };
}

/** Whether two colours differ by at most `tolerance` in every channel. */
export function near(a, b, tolerance = 3) {
  return a.every((value, i) => Math.abs(value - b[i]) <= tolerance);
}
