// X servers, window managers and X clients for the desktop tests: Xorg with
// the dummy video driver (RandR outputs DUMMY0 to DUMMY15 that xrandr
// switches on, moves and resizes at run time), openbox for real work areas
// and stacking, and the x_client fixture that plays other programs' windows.
import { spawn, execFile } from "node:child_process";
import {
  mkdtempSync,
  mkdirSync,
  writeFileSync,
  rmSync,
  readFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ROOT, waitFor } from "./host.mjs";

export const X_CLIENT = join(ROOT, "out", "x_client");

const XORG_CONF = `
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 8192 4096
  EndSubSection
EndSection
`;

/** Runs an X tool on a display; resolves its standard output. */
export function x(display, command, args = []) {
  return new Promise((resolve, reject) => {
    execFile(
      command,
      args,
      { env: { ...process.env, DISPLAY: display }, encoding: "utf8" },
      (error, stdout, stderr) =>
        error
          ? reject(
              new Error(
                `${command} ${args.join(" ")}: ${stderr || error.message}`,
              ),
            )
          : resolve(stdout),
    );
  });
}

/**
 * Starts Xorg with the dummy driver on a free display. Resolves
 * { display, stop } or, when Xorg cannot run here, { skip: reason }.
 */
export async function startXorg() {
  const dir = mkdtempSync(join(tmpdir(), "corvastel-xorg-"));
  const configDir = join(dir, "conf.d");
  mkdirSync(configDir);
  writeFileSync(join(dir, "xorg.conf"), XORG_CONF);
  const log = join(dir, "Xorg.log");
  let child;
  try {
    child = spawn(
      "Xorg",
      [
        "-config",
        join(dir, "xorg.conf"),
        "-configdir",
        configDir,
        "-noreset",
        "-nolisten",
        "tcp",
        "+extension",
        "RANDR",
        "-logfile",
        log,
        "-displayfd",
        "3",
      ],
      { stdio: ["ignore", "ignore", "pipe", "pipe"], cwd: dir },
    );
  } catch (error) {
    return { skip: `Xorg cannot be started: ${error.message}` };
  }
  let number = "";
  let stderr = "";
  child.stdio[3].on("data", (d) => (number += d));
  child.stderr.on("data", (d) => (stderr += d));
  let ended = false;
  const exited = new Promise((resolve) =>
    child.on("exit", () => ((ended = true), resolve())),
  );
  child.on("error", () => (ended = true));
  await waitFor(() => ended || number.includes("\n"), {
    tries: 400,
    delay: 50,
  });
  if (!number.includes("\n")) {
    if (!ended) child.kill("SIGTERM");
    let logText = "";
    try {
      logText = readFileSync(log, "utf8")
        .split("\n")
        .filter((l) => l.includes("(EE)"))
        .join("; ");
    } catch {}
    rmSync(dir, { recursive: true, force: true });
    return {
      skip: `Xorg with the dummy driver did not start: ${stderr.trim()} ${logText}`.trim(),
    };
  }
  const display = `:${number.trim()}`;
  return {
    display,
    async stop() {
      if (!ended) child.kill("SIGTERM");
      await exited;
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

/**
 * Changes the outputs with xrandr, then queries them once: the query makes
 * the server probe its outputs, which publishes the new monitor list to
 * clients that read the cached one (GDK does).
 */
export async function randr(display, args) {
  await x(display, "xrandr", args);
  await x(display, "xrandr", []);
}

/** Switches an output of the dummy driver on with the mode and place given ("1920x1080", "1280x0"). */
export async function monitorOn(display, output, mode, pos) {
  await randr(display, ["--addmode", output, mode]);
  await randr(display, ["--output", output, "--mode", mode, "--pos", pos]);
}

/** Starts a child process on the display and ends it on stop(). */
function startChild(display, command, args, env = {}) {
  const child = spawn(command, args, {
    env: { ...process.env, DISPLAY: display, ...env },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let stdout = "";
  child.stdout.on("data", (d) => (stdout += d));
  const exited = new Promise((resolve) => child.on("exit", resolve));
  return {
    child,
    output: () => stdout,
    async stop(signal = "SIGTERM") {
      if (child.exitCode === null && child.signalCode === null)
        child.kill(signal);
      await exited;
    },
  };
}

/**
 * Starts openbox and waits until it manages the screen: it publishes the work
 * area once its start-up is over (a window mapped before that, right after
 * it announces itself, has its map request dropped).
 */
export async function startOpenbox(display) {
  const configHome = mkdtempSync(join(tmpdir(), "corvastel-openbox-"));
  const wm = startChild(display, "openbox", ["--sm-disable"], {
    XDG_CONFIG_HOME: configHome,
  });
  const root = (property) =>
    x(display, "xprop", ["-root", property]).catch(() => "");
  const ready = await waitFor(
    async () =>
      (await root("_NET_SUPPORTING_WM_CHECK")).includes("window id") &&
      /= \d+, \d+, [1-9]/.test(await root("_NET_WORKAREA")),
    { tries: 200, delay: 50 },
  );
  if (!ready) throw new Error("openbox did not start");
  return {
    async stop() {
      await wm.stop();
      rmSync(configHome, { recursive: true, force: true });
    },
  };
}

/** Starts the x_client fixture; resolves once it has printed its window id. */
export async function startXClient(display, args) {
  const client = startChild(display, X_CLIENT, args);
  const started = await waitFor(() => client.output().includes("\n"), {
    tries: 200,
    delay: 50,
  });
  if (!started) throw new Error(`x_client ${args.join(" ")} did not start`);
  return { ...client, id: Number(client.output().trim().split("\n")[0]) };
}

/** "IsViewable", "IsUnMapped" or "IsUnviewable"; undefined when the window is gone. */
export async function mapState(display, id) {
  const out = await x(display, "xwininfo", ["-id", String(id)]).catch(() => "");
  return /Map State:\s+(\w+)/.exec(out)?.[1];
}

/** Absolute position and size of a window, in physical pixels. */
export async function geometry(display, id) {
  const out = await x(display, "xwininfo", ["-id", String(id)]);
  const number = (label) =>
    Number(new RegExp(`${label}:\\s+(-?\\d+)`).exec(out)[1]);
  return {
    x: number("Absolute upper-left X"),
    y: number("Absolute upper-left Y"),
    width: number("Width"),
    height: number("Height"),
  };
}

/** Window ids of a root window property (_NET_CLIENT_LIST and the like). */
export async function rootWindows(display, property) {
  const out = await x(display, "xprop", ["-root", property]).catch(() => "");
  return [...out.matchAll(/0x[0-9a-f]+/g)].map((m) => Number(m[0]));
}

/** The text of a window's string property, or undefined. */
export async function stringProperty(display, id, property) {
  const out = await x(display, "xprop", ["-id", String(id), property]).catch(
    () => "",
  );
  return /= "(.*)"/.exec(out)?.[1];
}

/** The managed desk windows by label, with their ids and geometry. */
export async function deskWindows(display) {
  const out = {};
  for (const id of await rootWindows(display, "_NET_CLIENT_LIST")) {
    const role = await stringProperty(display, id, "WM_WINDOW_ROLE");
    if (role?.startsWith("desk-")) {
      const box = await geometry(display, id).catch(() => undefined);
      if (box) out[role] = { id, ...box };
    }
  }
  return out;
}

/** Starts xcompmgr, which makes windows' transparency visible on the screen. */
export function startCompositor(display) {
  return startChild(display, "xcompmgr", []);
}
