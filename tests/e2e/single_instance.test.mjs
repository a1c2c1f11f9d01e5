// One running instance per user: a later launch of the real executable hands
// over to the running one and ends with code 0 before it makes anything; a
// socket left by a killed instance is taken over; two launches at the same
// moment give one running instance.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import {
  existsSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  statSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  E2E_EXE,
  hostEnvironment,
  startHost,
  waitFor,
} from "./support/host.mjs";
import { command } from "./support/http.mjs";

const SOCKET = "corvastel-instance.sock";
const BOUND_MS = 30000; // only so that a broken build cannot hang the suite

/** Runs the executable to its end (or the bound); answers code, signal and output. */
function launch(env, args = [], cwd = tmpdir()) {
  return new Promise((resolve, reject) => {
    const child = spawn(E2E_EXE, args, {
      env,
      cwd,
      stdio: ["ignore", "pipe", "pipe"],
    });
    let stdout = "";
    let stderr = "";
    child.stdout.on("data", (d) => (stdout += d));
    child.stderr.on("data", (d) => (stderr += d));
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      reject(new Error("the launch did not end"));
    }, BOUND_MS);
    child.on("exit", (code, signal) => {
      clearTimeout(timer);
      resolve({ code, signal, stdout, stderr });
    });
  });
}

test("a second launch beside a running one ends with code 0 and leaves it untouched", async () => {
  const first = await startHost({ env: { LANG: "C" } });
  try {
    const bridgeText = readFileSync(first.bridgeFile, "utf8");
    const socket = join(first.runtimeDir, SOCKET);
    const socketInode = statSync(socket).ino;

    const second = await launch(first.env, ["--some", "argument"]);
    assert.deepEqual(second, { code: 0, signal: null, stdout: "", stderr: "" });

    assert.equal(readFileSync(first.bridgeFile, "utf8"), bridgeText);
    assert.equal(statSync(socket).ino, socketInode);
    assert.equal(first.child.exitCode, null);
    assert.deepEqual(await command(first, "windows_icons_hidden"), {
      status: 200,
      value: true,
    });
  } finally {
    const { code } = await first.stop();
    assert.equal(code, 0);
  }
});

test("a socket left by a killed instance is taken over by the next launch", async () => {
  const killed = await startHost({ env: { LANG: "C" } });
  killed.child.kill("SIGKILL");
  await killed.exited;
  const socket = join(killed.runtimeDir, SOCKET);
  assert.ok(existsSync(socket), "the killed instance left its socket");
  assert.ok(
    existsSync(killed.bridgeFile),
    "the killed instance left its bridge file",
  );

  const next = await startHost({ env: { LANG: "C" }, home: killed.home });
  try {
    assert.notEqual(next.bridge.port, killed.bridge.port);
    // And later launches now reach the new instance.
    const later = await launch(next.env);
    assert.equal(later.code, 0);
    assert.equal(
      JSON.parse(readFileSync(next.bridgeFile, "utf8")).pid,
      next.child.pid,
    );
  } finally {
    const { code } = await next.stop();
    assert.equal(code, 0);
  }
});

/** Starts two launches in one home at once; answers how each ended. */
async function twoLaunchesAtOnce() {
  const home = mkdtempSync(join(tmpdir(), "corvastel-e2e-"));
  const { env, runtimeDir } = hostEnvironment(home, { LANG: "C" });
  const errors = ["", ""];
  const children = [0, 1].map((i) => {
    const child = spawn(E2E_EXE, [], {
      env,
      stdio: ["ignore", "ignore", "pipe"],
    });
    child.stderr.on("data", (d) => (errors[i] += d));
    return child;
  });
  const ends = children.map(
    (child) =>
      new Promise((resolve) => child.on("exit", (code) => resolve(code))),
  );
  try {
    const firstEnd = await Promise.race([
      ...ends.map((end, i) => end.then((code) => ({ i, code }))),
      new Promise((resolve) =>
        setTimeout(() => resolve(null), BOUND_MS).unref(),
      ),
    ]);
    assert.ok(firstEnd, "neither launch ended");
    const other = 1 - firstEnd.i;
    const running = children[other];
    const bridgeFile = join(runtimeDir, "corvastel-bridge.json");
    const ownsBridge = () => {
      try {
        return JSON.parse(readFileSync(bridgeFile, "utf8")).pid === running.pid;
      } catch {
        return false;
      }
    };
    await waitFor(() => running.exitCode !== null || ownsBridge());
    const result = {
      firstCode: firstEnd.code,
      ranWithBridge: running.exitCode === null && ownsBridge(),
      errors: errors.join(""),
    };
    if (running.exitCode === null) running.kill("SIGTERM");
    result.runningCode = await ends[other];
    return result;
  } finally {
    for (const child of children)
      if (child.exitCode === null) child.kill("SIGKILL");
    await Promise.all(ends);
    rmSync(home, { recursive: true, force: true });
  }
}

test("two launches at the same moment give one running instance", async () => {
  // The X server now and then refuses a client that starts while others come
  // and go (seen without the guard as well); such a round says nothing about
  // the guard and is run again.
  for (let round = 1; ; round++) {
    const result = await twoLaunchesAtOnce();
    if (/cannot open the display/.test(result.errors) && round < 3) continue;
    assert.deepEqual(result, {
      firstCode: 0,
      ranWithBridge: true,
      errors: "",
      runningCode: 0,
    });
    return;
  }
});
