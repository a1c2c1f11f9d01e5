// The real pcmanfm drawing the desktop, as users run it beside Corvastel: in
// a home of its own (an empty Desktop folder, a plain background colour) and
// on a session bus of its own, with GIO kept to local files so that it needs
// no volume monitor or FUSE daemon. Ended as a whole process group.
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { rootWindows } from "./xserver.mjs";
import { x } from "./display.mjs";

/** Starts `pcmanfm --desktop` on `display`, painting its desktop `colour` ("#rrggbb"). */
export function startFileManager(display, colour) {
  const home = mkdtempSync(join(tmpdir(), "corvastel-pcmanfm-"));
  const config = join(home, "config");
  const profile = join(config, "pcmanfm", "default");
  mkdirSync(profile, { recursive: true });
  mkdirSync(join(home, "Desktop"));
  writeFileSync(
    join(config, "user-dirs.dirs"),
    `XDG_DESKTOP_DIR="${join(home, "Desktop")}"\n`,
  );
  writeFileSync(
    join(profile, "desktop-items-0.conf"),
    `[*]\nwallpaper_mode=color\ndesktop_bg=${colour}\n` +
      "desktop_fg=#ffffff\ndesktop_shadow=#000000\nshow_trash=0\n" +
      "show_documents=0\nshow_mounts=0\n",
  );
  const child = spawn("dbus-run-session", ["--", "pcmanfm", "--desktop"], {
    detached: true, // a process group of its own, ended as one
    stdio: "ignore",
    env: {
      ...process.env,
      DISPLAY: display,
      HOME: home,
      XDG_CONFIG_HOME: config,
      GIO_USE_VFS: "local",
      GIO_USE_VOLUME_MONITOR: "unix",
      GVFS_DISABLE_FUSE: "1",
    },
  });
  const ended = new Promise((resolve) => child.once("exit", resolve));
  return {
    async stop() {
      try {
        process.kill(-child.pid, "SIGTERM");
      } catch {
        // the group has ended already
      }
      await ended;
      rmSync(home, { recursive: true, force: true });
    },
  };
}

/**
 * The managed windows bottom first, as the window manager stacks them, each
 * with its id, whether it is a desktop-type window, and its role.
 */
export async function stackingOrder(display) {
  const out = [];
  for (const id of await rootWindows(display, "_NET_CLIENT_LIST_STACKING")) {
    const props =
      x(display, "xprop", [
        "-id",
        String(id),
        "_NET_WM_WINDOW_TYPE",
        "WM_WINDOW_ROLE",
      ]) ?? "";
    out.push({
      id,
      desktop: /_NET_WM_WINDOW_TYPE_DESKTOP/.test(props),
      role: /WM_WINDOW_ROLE\(STRING\) = "(.*)"/.exec(props)?.[1],
    });
  }
  return out;
}

/** The file manager's desktop window (a desktop-type window that is no desk window). */
export async function fileManagerDesktop(display) {
  return (await stackingOrder(display)).find(
    (w) => w.desktop && !w.role?.startsWith("desk-"),
  )?.id;
}

/**
 * Counts the window manager's rewrites of its stacking list from now on:
 * count() is how many there have been, stop() ends the watch.
 */
export function watchStacking(display) {
  const spy = spawn("xprop", ["-spy", "-root", "_NET_CLIENT_LIST_STACKING"], {
    env: { ...process.env, DISPLAY: display },
    stdio: ["ignore", "pipe", "ignore"],
  });
  let lines = 0;
  spy.stdout.on("data", (d) => (lines += String(d).split("\n").length - 1));
  const ended = new Promise((resolve) => spy.once("exit", resolve));
  return {
    // xprop prints the list once as it stands when it starts.
    count: () => Math.max(0, lines - 1),
    started: () => lines > 0,
    async stop() {
      spy.kill("SIGTERM");
      await ended;
    },
  };
}
