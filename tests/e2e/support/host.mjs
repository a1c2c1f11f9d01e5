// Starts the real Corvastel executable in a private runtime and config
// folder and reads where its bridge listens.
import { spawn } from "node:child_process";
import { mkdtempSync, mkdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";

export const ROOT = join(
  dirname(fileURLToPath(import.meta.url)),
  "..",
  "..",
  "..",
);
export const E2E_EXE = join(ROOT, "out", "corvastel-e2e");
export const PRODUCT_EXE = join(ROOT, "out", "corvastel");
// The product with a test-only probe that runs script in its pages.
export const PROBE_EXE = join(ROOT, "out", "corvastel-webkit-probe");

// How long a host may take to end after SIGTERM: its exit writes the
// documents and hands the clipboard over, never more than a few seconds.
const STOP_BOUND_MS = 30000;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * The environment of a host in its private home: runtime, config, data and
 * cache folders inside it. `env` is merged over a clean locale environment.
 */
export function hostEnvironment(home, env = {}) {
  const runtimeDir = join(home, "run");
  const configDir = join(home, "config");
  const fullEnv = { ...process.env };
  for (const key of ["LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"])
    delete fullEnv[key];
  Object.assign(fullEnv, {
    HOME: home,
    XDG_RUNTIME_DIR: runtimeDir,
    XDG_CONFIG_HOME: configDir,
    XDG_DATA_HOME: join(home, "data"),
    XDG_CACHE_HOME: join(home, "cache"),
    // Each host's private runtime folder is removed after its test, which
    // leaves later hosts on the same display pointing at a dead
    // accessibility bus that GTK would warn about.
    NO_AT_BRIDGE: "1",
    // Composited views compile their shaders in software GL; a web process
    // that writes them to disk after the host has gone would keep its
    // private home from being removed.
    MESA_SHADER_CACHE_DISABLE: "true",
    ...env,
  });
  mkdirSync(runtimeDir, { mode: 0o700, recursive: true });
  return { env: fullEnv, runtimeDir, configDir };
}

/**
 * Starts the executable; resolves once its bridge file exists.
 * options.env is merged over a clean locale environment; options.home is a
 * private home to start in (a new one by default); options.cwd the working
 * folder to start in.
 */
export async function startHost({
  exe = E2E_EXE,
  env = {},
  args = [],
  home: givenHome,
  stdin = "ignore",
  cwd,
} = {}) {
  const home = givenHome ?? mkdtempSync(join(tmpdir(), "corvastel-e2e-"));
  const { env: fullEnv, runtimeDir, configDir } = hostEnvironment(home, env);
  const child = spawn(exe, args, {
    env: fullEnv,
    stdio: [stdin, "pipe", "pipe"],
    cwd,
  });
  let stderr = "";
  let stdout = "";
  child.stderr.on("data", (d) => (stderr += d));
  child.stdout.on("data", (d) => (stdout += d));
  const exited = new Promise((resolve) =>
    child.on("exit", (code, signal) => resolve({ code, signal })),
  );

  // A file left by an earlier host in the same home does not count.
  const file = join(runtimeDir, "corvastel-bridge.json");
  const ownBridge = () => {
    try {
      const record = JSON.parse(readFileSync(file, "utf8"));
      return record.pid === child.pid ? record : null;
    } catch {
      return null;
    }
  };
  let bridge = null;
  for (let i = 0; i < 300 && !(bridge = ownBridge()); i++) {
    if (child.exitCode !== null) break;
    await sleep(50);
  }
  if (!bridge) {
    child.kill("SIGKILL");
    throw new Error(`the host did not start: ${stderr}`);
  }
  const origin = `http://127.0.0.1:${bridge.port}`;
  return {
    child,
    bridge,
    origin,
    env: fullEnv,
    runtimeDir,
    configDir,
    home,
    env: fullEnv,
    bridgeFile: file,
    output: () => ({ stdout, stderr }),
    exited,
    async stop() {
      if (child.exitCode === null) child.kill("SIGTERM");
      // A host that outlives its end (stuck in a loop of its own) fails the
      // test that stops it instead of holding the whole run.
      let bound;
      const stuck = Symbol("stuck");
      const result = await Promise.race([
        exited,
        new Promise((resolve) => {
          bound = setTimeout(() => resolve(stuck), STOP_BOUND_MS);
        }),
      ]);
      clearTimeout(bound);
      if (result === stuck) {
        child.kill("SIGKILL");
        await exited;
        if (!givenHome) removeHome(home);
        throw new Error(
          `the host did not end within ${STOP_BOUND_MS} ms of SIGTERM`,
        );
      }
      if (!givenHome) removeHome(home);
      return result;
    },
  };
}

/**
 * Removes a test's home folder. A web process may still be writing its
 * caches there for a moment after the host has gone, so it is tried again.
 */
export function removeHome(home) {
  rmSync(home, {
    recursive: true,
    force: true,
    maxRetries: 20,
    retryDelay: 100,
  });
}

/** Polls until the predicate holds or the bound runs out (no timing assertion). */
export async function waitFor(predicate, { tries = 200, delay = 50 } = {}) {
  for (let i = 0; i < tries; i++) {
    if (await predicate()) return true;
    await sleep(delay);
  }
  return false;
}
