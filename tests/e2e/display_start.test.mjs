// On a machine without a GPU and without a compositing manager the host
// draws its views directly and never needs GL, so GDK's start is told to
// leave GL alone (the first GTK program on an X server otherwise loads the
// software GL driver to choose visuals), and so is the engine as it starts
// its page processes: the host never loads a GL driver. The page processes
// get their allocator settings in every case. The programs opened from the
// desk see the environment as it was. With a manager, see-through pages
// are composited in software, which the host shows through GL.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  existsSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { PRODUCT_EXE, startHost, waitFor } from "./support/host.mjs";
import { startDisplay, x } from "./support/display.mjs";
import { command } from "./support/http.mjs";
import { registerOpener } from "./support/opener.mjs";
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

/** The GL drivers a process has loaded (Mesa's, and the LLVM they use). */
function glDrivers(pid) {
  const maps = readFileSync(`/proc/${pid}/maps`, "utf8");
  const paths = maps.split("\n").map((line) => line.split(/\s+/)[5] ?? "");
  return [
    ...new Set(
      paths.filter((p) => /\/dri\/|libLLVM|libGLX_mesa|libEGL_mesa/.test(p)),
    ),
  ];
}

// What the host sets only for itself and its page processes.
const OWN_SWITCHES = [
  "GDK_GL",
  "WEBKIT_DISABLE_COMPOSITING_MODE",
  "WEBKIT_DISABLE_DMABUF_RENDERER",
  "WEBKIT_WEB_RENDER_DEVICE_FILE",
  "GLIBC_TUNABLES",
  "JSC_largeHeapSize",
];

const ALLOCATOR =
  "GLIBC_TUNABLES=glibc.malloc.mmap_threshold=8388608:" +
  "glibc.malloc.top_pad=8388608:glibc.malloc.trim_threshold=33554432";
// glibc reads its settings in place as a process starts, ending the string
// it shows in /proc after the first one: an entry that is the settings cut
// at a setting's end stands for them all.
function allocatorWhole(entry) {
  const cut = ALLOCATOR.startsWith(entry) && ALLOCATOR[entry.length] === ":";
  return cut ? ALLOCATOR : entry;
}
const SCRIPT_HEAP = ["JSC_largeHeapSize=8388608"];
const WITHOUT_GL = [
  "WEBKIT_DISABLE_COMPOSITING_MODE=1",
  "WEBKIT_DISABLE_DMABUF_RENDERER=1",
  "WEBKIT_WEB_RENDER_DEVICE_FILE=/dev/dri/none",
];

const CASES = [
  {
    name: "no compositing manager: GL left alone",
    manager: false,
    lookedForGl: false,
    pageSettings: [ALLOCATOR, ...SCRIPT_HEAP, ...WITHOUT_GL],
  },
  {
    name: "a compositing manager: GL kept for composited pages",
    manager: true,
    lookedForGl: true,
    pageSettings: [
      ALLOCATOR,
      ...SCRIPT_HEAP,
      "WEBKIT_DISABLE_COMPOSITING_MODE=0",
    ],
  },
];

for (const { name, manager, lookedForGl, pageSettings } of CASES) {
  test(
    `without a GPU, ${name}; the page processes get their settings, opened programs none`,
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
      const root = mkdtempSync(join(tmpdir(), "corvastel-e2e-display-"));
      const data = join(root, "data");
      const config = join(root, "config");
      const opener = registerOpener({
        dir: root,
        data,
        config,
        types: ["text/plain"],
      });
      const host = await startHost({
        exe: PRODUCT_EXE,
        env: {
          LANG: "C",
          DISPLAY: screen.display,
          XDG_DATA_HOME: data,
          XDG_CONFIG_HOME: config,
        },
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
          if (child.name.startsWith("WebKitWebProces"))
            assert.deepEqual(
              environment
                .filter((entry) =>
                  OWN_SWITCHES.some((n) => entry.startsWith(`${n}=`)),
                )
                .map(allocatorWhole)
                .sort(),
              [...pageSettings].sort(),
              "the web process's own settings",
            );
        }
        assert.ok(
          read.some((n) => n.startsWith("WebKitWebProces")),
          `the web process's environment was read (${read})`,
        );
        assert.equal(
          glDrivers(host.child.pid).length > 0,
          lookedForGl,
          `the host's GL drivers: ${glDrivers(host.child.pid)}`,
        );

        // A program opened from the desk, started after all of the above.
        const file = join(root, "notes.txt");
        writeFileSync(file, "text");
        assert.deepEqual(await command(host, "open_item", { path: file }), {
          status: 200,
          value: true,
        });
        assert.ok(
          await waitFor(() => opener.opened().includes(file)),
          "the program was opened",
        );
        const inherited = opener
          .environment()
          .filter((entry) =>
            OWN_SWITCHES.some((name) => entry.startsWith(`${name}=`)),
          );
        assert.deepEqual(inherited, [], "the opened program's environment");
      } finally {
        const { code } = await host.stop();
        await compositor?.stop();
        await screen.stop();
        rmSync(root, { recursive: true, force: true });
        assert.equal(code, 0);
      }
    },
  );
}
