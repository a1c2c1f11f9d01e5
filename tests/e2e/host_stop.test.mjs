// The product stopped by SIGTERM, as a session's end stops it, ends by its
// normal exit path with code 0 at every moment of its life: while it is
// still being made, as its desk's page process starts, and once the desk
// is drawn.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { PRODUCT_EXE, hostEnvironment, waitFor } from "./support/host.mjs";
import { startDisplay } from "./support/display.mjs";
import { nameOf, tree } from "../../bench/desk_memory/pss.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function threads(pid) {
  try {
    return readdirSync(`/proc/${pid}/task`).length;
  } catch {
    return 0;
  }
}

function pageProcessRuns(pid) {
  return tree(pid).some((p) => nameOf(p).startsWith("WebKitWebProces"));
}

function deskDrawn(display) {
  try {
    const id = execFileSync(
      "xdotool",
      ["search", "--onlyvisible", "--name", "^Corvastel$"],
      { encoding: "utf8", env: { ...process.env, DISPLAY: display } },
    )
      .split("\n")
      .filter(Boolean)[0];
    if (!id) return false;
    const colours = execFileSync(
      "sh",
      ["-c", `import -window ${id} png:- | identify -format %k -`],
      { encoding: "utf8", env: { ...process.env, DISPLAY: display } },
    );
    return Number(colours) > 1;
  } catch {
    return false;
  }
}

// Polls as fast as it can: the moment lasts a few tens of milliseconds.
async function soon(check) {
  for (let i = 0; i < 20000; i++) {
    if (check()) return true;
    await sleep(1);
  }
  return false;
}

const MOMENTS = [
  {
    // The engine's allocator starts the first thread from the libraries'
    // own start-up code, before main: this moment may come before it.
    name: "while it is still being made (its first thread has started)",
    reached: (pid) => soon(() => threads(pid) > 1),
  },
  {
    name: "as the desk's page process starts",
    reached: (pid) => soon(() => pageProcessRuns(pid)),
  },
  {
    name: "once the desk is drawn",
    reached: (pid, display) =>
      waitFor(() => deskDrawn(display), { tries: 240, delay: 250 }),
  },
];

for (const { name, reached } of MOMENTS) {
  test(`SIGTERM ${name} ends the product with code 0`, async () => {
    const screen = await startDisplay();
    const home = mkdtempSync(join(tmpdir(), "corvastel-e2e-stop-"));
    const { env } = hostEnvironment(home, {
      LANG: "C",
      DISPLAY: screen.display,
    });
    const child = spawn(PRODUCT_EXE, [], { env, stdio: "ignore" });
    const ended = new Promise((resolve) =>
      child.on("exit", (code, signal) => resolve({ code, signal })),
    );
    try {
      assert.ok(await reached(child.pid, screen.display), "the moment came");
      child.kill("SIGTERM");
      assert.deepEqual(await ended, { code: 0, signal: null });
    } finally {
      if (child.exitCode === null && child.signalCode === null)
        child.kill("SIGKILL");
      await ended;
      await screen.stop();
      rmSync(home, { recursive: true, force: true, maxRetries: 20 });
    }
  });
}
