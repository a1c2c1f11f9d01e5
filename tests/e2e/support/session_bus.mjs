// The real executable on a private session bus of its own, and what a tray
// host sees of it there: the status item and its dbusmenu.
import { execFile, spawn } from "node:child_process";
import { promisify } from "node:util";
import { startHost, waitFor } from "./host.mjs";

const run = promisify(execFile);
export const ITEM_PATH = "/org/ayatana/NotificationItem/main";
export const MENU_PATH = `${ITEM_PATH}/Menu`;

/**
 * Starts a session bus (as dbus-run-session does) and the host on it.
 * Resolves with the host (see startHost) and `bus`: its address, the host's
 * process id and the host's name on the bus. stop() ends both.
 */
export async function startHostOnSessionBus({ env = {} } = {}) {
  const daemon = spawn(
    "dbus-daemon",
    ["--session", "--nofork", "--print-address=1"],
    { stdio: ["ignore", "pipe", "ignore"] },
  );
  const ended = new Promise((resolve) => daemon.on("exit", resolve));
  const endBus = async () => {
    if (daemon.exitCode === null && daemon.signalCode === null) {
      daemon.kill("SIGTERM");
      await ended;
    }
  };
  try {
    const address = await new Promise((resolve, reject) => {
      let text = "";
      daemon.stdout.on("data", (d) => {
        text += d;
        if (text.includes("\n")) resolve(text.trim());
      });
      ended.then(() => reject(new Error("the session bus did not start")));
    });
    const host = await startHost({
      env: { ...env, DBUS_SESSION_BUS_ADDRESS: address },
    });
    const bus = { address, pid: host.child.pid };
    try {
      bus.name = await nameOfProcess(bus);
    } catch (error) {
      await host.stop();
      throw error;
    }
    return {
      ...host,
      bus,
      async stop() {
        try {
          return await host.stop();
        } finally {
          await endBus();
        }
      },
    };
  } catch (error) {
    await endBus();
    throw error;
  }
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
