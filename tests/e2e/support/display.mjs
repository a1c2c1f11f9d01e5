// A virtual display of a test's own (never a fixed number: Xvfb picks a free
// one), optionally with a window manager, for tests whose windows must meet
// real stacking, focus and close requests.
import { spawn, execFileSync } from "node:child_process";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function exited(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) resolve();
    else child.once("exit", () => resolve());
  });
}

/** Runs an X client on `display`; its standard output, or undefined when it fails. */
export function x(display, program, args) {
  try {
    return execFileSync(program, args, {
      env: { ...process.env, DISPLAY: display },
      encoding: "utf8",
      stdio: ["ignore", "pipe", "ignore"],
      // A client that waits on the display forever (xdotool's --sync on a
      // window that never becomes active) fails instead of hanging the test.
      timeout: 30000,
    }).trim();
  } catch {
    return undefined;
  }
}

/**
 * Starts Xvfb of `size` pixels (width x height) at `depth` bits a pixel and
 * openbox when asked; resolves once both serve.
 */
export async function startDisplay({
  windowManager = false,
  size = "1280x800",
  depth = 24,
} = {}) {
  const server = spawn(
    "Xvfb",
    ["-displayfd", "3", "-screen", "0", `${size}x${depth}`, "-nolisten", "tcp"],
    { stdio: ["ignore", "ignore", "ignore", "pipe"] },
  );
  const number = await new Promise((resolve, reject) => {
    let text = "";
    server.stdio[3].on("data", (d) => {
      text += d;
      if (text.includes("\n")) resolve(text.trim());
    });
    server.once("exit", () => reject(new Error("Xvfb ended at start")));
  });
  const display = `:${number}`;
  let manager;
  if (windowManager) {
    manager = spawn("openbox", ["--sm-disable"], {
      env: { ...process.env, DISPLAY: display },
      stdio: "ignore",
    });
    // The manager announces itself on the root window once it runs, and
    // sets the work area that windows are placed in.
    for (let i = 0; i < 400; i++) {
      const check = x(display, "xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"]);
      const area = x(display, "xprop", ["-root", "_NET_WORKAREA"]);
      if (check?.includes("window id") && /= \d+, \d+, [1-9]/.test(area ?? ""))
        break;
      await sleep(50);
    }
  }
  return {
    display,
    async stop() {
      for (const child of [manager, server]) {
        if (!child) continue;
        child.kill("SIGTERM");
        await exited(child);
      }
    },
  };
}
