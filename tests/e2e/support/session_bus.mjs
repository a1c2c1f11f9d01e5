// The real executable on a private session bus of its own (dbus-run-session),
// and what a tray host sees of it there: the status item and its dbusmenu.
import { execFile } from "node:child_process";
import { mkdtempSync, readFileSync, existsSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { E2E_EXE, startHost, waitFor } from "./host.mjs";

const run = promisify(execFile);
export const ITEM_PATH = "/org/ayatana/NotificationItem/main";
export const MENU_PATH = `${ITEM_PATH}/Menu`;

/**
 * Starts the host under dbus-run-session. The bus ends with the host, and
 * dbus-run-session ends with the host's exit code. Resolves with the host
 * (see startHost), its process id, the bus address and its name on the bus.
 */
export async function startHostOnSessionBus({ env = {} } = {}) {
  const scratch = mkdtempSync(join(tmpdir(), "corvastel-bus-"));
  const info = join(scratch, "info");
  // The shell hands its own pid on to the host through exec.
  const script =
    'printf "%s\\n%s\\n" "$$" "$DBUS_SESSION_BUS_ADDRESS" > "$0.part" && mv "$0.part" "$0" && exec "$1"';
  const host = await startHost({
    exe: "dbus-run-session",
    args: ["--", "sh", "-c", script, info, E2E_EXE],
    env,
  });
  await waitFor(() => existsSync(info));
  const [pid, address] = readFileSync(info, "utf8").split("\n");
  rmSync(scratch, { recursive: true, force: true });
  const bus = { address, pid: Number(pid) };
  bus.name = await nameOfProcess(bus);
  return {
    ...host,
    bus,
    async stop() {
      // dbus-run-session ends its bus once the host has ended; a signal to
      // it instead would leave the bus behind.
      if (host.child.exitCode === null) {
        try {
          process.kill(bus.pid, "SIGTERM");
        } catch {
          // already ended
        }
        await host.exited;
      }
      return host.stop();
    },
  };
}

export async function gdbus(bus, dest, path, method, ...args) {
  const { stdout } = await run("gdbus", [
    "call",
    "--address",
    bus.address,
    "--dest",
    dest,
    "--object-path",
    path,
    "--method",
    method,
    "--",
    ...args,
  ]);
  return stdout.trim();
}

async function nameOfProcess(bus) {
  let found;
  await waitFor(async () => {
    const names = await gdbus(
      bus,
      "org.freedesktop.DBus",
      "/org/freedesktop/DBus",
      "org.freedesktop.DBus.ListNames",
    );
    for (const [, name] of names.matchAll(/'(:[\d.]+)'/g)) {
      const pid = await gdbus(
        bus,
        "org.freedesktop.DBus",
        "/org/freedesktop/DBus",
        "org.freedesktop.DBus.GetConnectionUnixProcessID",
        name,
      ).catch(() => "");
      if (pid === `(uint32 ${bus.pid},)`) found = name;
    }
    return found !== undefined;
  });
  if (!found) throw new Error("the host is not on the session bus");
  return found;
}

function properties(text) {
  const out = {};
  for (const [, key, value] of text.matchAll(/'([\w-]+)': <(.*?)>(?:, |$)/g)) {
    out[key] = value.startsWith("'") ? value.slice(1, -1) : value;
  }
  return out;
}

/** The menu's entries, top to bottom: { id, label, type, toggleType, toggleState }. */
export async function menuLayout(bus) {
  const text = await gdbus(
    bus,
    bus.name,
    MENU_PATH,
    "com.canonical.dbusmenu.GetLayout",
    "0",
    "-1",
    "@as []",
  );
  const entries = [];
  for (const [, id, props] of text.matchAll(
    /<\((\d+), \{(.*?)\}, @av \[\]\)>/g,
  )) {
    const p = properties(props);
    entries.push({
      id: Number(id),
      label: p.label,
      type: p.type,
      toggleType: p["toggle-type"],
      toggleState:
        p["toggle-state"] === undefined ? undefined : Number(p["toggle-state"]),
    });
  }
  return entries;
}

/** What a tray host sends when the user chooses an entry. */
export async function clickEntry(bus, id) {
  await gdbus(
    bus,
    bus.name,
    MENU_PATH,
    "com.canonical.dbusmenu.Event",
    String(id),
    "clicked",
    "<0>",
    "0",
  );
}

/** The status item's properties as a tray host reads them. */
export async function itemProperties(bus) {
  return properties(
    (
      await gdbus(
        bus,
        bus.name,
        ITEM_PATH,
        "org.freedesktop.DBus.Properties.GetAll",
        "org.kde.StatusNotifierItem",
      )
    ).replace(/^\(\{|\},\)$/g, ""),
  );
}
