// On a machine without a GPU and without a compositing manager the host
// draws its views directly and never needs GL, so GDK's start is told to
// leave GL alone (the first GTK program on an X server otherwise loads the
// software GL driver to choose visuals), and the programs it starts see the
// environment as it was. With a manager, see-through pages are composited
// in software, which the host shows through GL.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readdirSync, readFileSync } from "node:fs";
import { PRODUCT_EXE, startHost, waitFor } from "./support/host.mjs";
import { startDisplay, x } from "./support/display.mjs";
import { startCompositor } from "./support/xserver.mjs";

function gpuPresent() {
  if (existsSync("/dev/nvidiactl")) return true;
  try {
    return readdirSync("/dev/dri").some((name) => name.startsWith("renderD"));
  } catch {
    return false;
  }
}

function stat(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/stat`, "utf8");
    const name = text.slice(text.indexOf("(") + 1, text.lastIndexOf(")"));
    const parent = Number(text.slice(text.lastIndexOf(")") + 2).split(" ")[1]);
    return { pid, name, parent };
  } catch {
    return undefined;
  }
}

/** The processes below `root`, with their names. */
function descendants(root) {
  const all = readdirSync("/proc")
    .filter((p) => /^\d+$/.test(p))
    .map((p) => stat(Number(p)))
    .filter(Boolean);
  const found = [];
  const parents = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const proc of all) {
      if (parents.has(proc.parent) && !parents.has(proc.pid)) {
        parents.add(proc.pid);
        found.push(proc);
        grew = true;
      }
    }
  }
  return found;
}

/** A process's environment; undefined once it has ended. */
function environmentOf(pid) {
  try {
    return readFileSync(`/proc/${pid}/environ`, "utf8")
      .split("\0")
      .filter(Boolean);
  } catch {
    return undefined;
  }
}

const CASES = [
  {
    name: "no compositing manager: GL left alone",
    manager: false,
    lookedForGl: false,
  },
  {
    name: "a compositing manager: GL kept for composited pages",
    manager: true,
    lookedForGl: true,
  },
];

for (const { name, manager, lookedForGl } of CASES) {
  test(
    `without a GPU, ${name}; the host's children never inherit the switch`,
    {
      skip:
        gpuPresent() && "this machine has a GPU: the host asks its GL renderer",
    },
    async () => {
      // A display of its own: GDK leaves its choice of GL visuals on the root
      // window, so another GTK program that met this server first would hide it.
      const screen = await startDisplay();
      const compositor = manager ? startCompositor(screen.display) : undefined;
      // xcompmgr names the window that owns the manager's selection just
      // before it takes the selection.
      if (compositor)
        assert.ok(
          await waitFor(() =>
            /"xcompmgr"/.test(
              x(screen.display, "xwininfo", ["-root", "-children"]) ?? "",
            ),
          ),
          "the compositing manager runs",
        );
      const host = await startHost({
        exe: PRODUCT_EXE,
        env: { LANG: "C", DISPLAY: screen.display },
      });
      try {
        assert.ok(
          await waitFor(
            () =>
              descendants(host.child.pid).some((p) =>
                p.name.startsWith("WebKitWebProces"),
              ),
            { tries: 400, delay: 50 },
          ),
          "the desk window's web process runs",
        );
        const visuals =
          x(screen.display, "xprop", ["-root", "GDK_VISUALS"]) ?? "";
        assert.equal(
          !/not found/.test(visuals),
          lookedForGl,
          `GDK_VISUALS: ${visuals}`,
        );
        const read = [];
        for (const child of descendants(host.child.pid)) {
          const environment = environmentOf(child.pid);
          if (!environment) continue; // a helper that has ended since
          read.push(child.name);
          const gdkGl = environment.filter((entry) =>
            entry.startsWith("GDK_GL="),
          );
          assert.deepEqual(gdkGl, [], `${child.name} inherits no GDK_GL`);
        }
        assert.ok(
          read.some((n) => n.startsWith("WebKitWebProces")),
          `the web process's environment was read (${read})`,
        );
      } finally {
        const { code } = await host.stop();
        await compositor?.stop();
        await screen.stop();
        assert.equal(code, 0);
      }
    },
  );
}
