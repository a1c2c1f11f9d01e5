import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { E2E_EXE, startHost, waitFor } from "./support/host.mjs";

test("set-up makes the application-data folder with its backups folder", async () => {
  const host = await startHost({ env: { LANG: "C" } });
  try {
    const backups = join(host.configDir, "se.tuvsen.corvastel", "backups");
    assert.ok(await waitFor(() => existsSync(backups)), backups);
  } finally {
    const { code } = await host.stop();
    assert.equal(code, 0);
  }
  assert.deepEqual(host.output(), { stdout: "", stderr: "" });
});

test("the bridge file is removed at exit", async () => {
  const host = await startHost({ env: { LANG: "C" } });
  const file = host.bridgeFile;
  host.child.kill("SIGINT");
  const { code } = await host.exited;
  assert.equal(code, 0);
  assert.equal(existsSync(file), false);
  await host.stop();
});

test("without a display the program cannot start and says so", () => {
  const home = mkdtempSync(join(tmpdir(), "corvastel-nodisplay-"));
  const env = { ...process.env, XDG_RUNTIME_DIR: home, XDG_CONFIG_HOME: home };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const result = spawnSync(E2E_EXE, [], {
    env,
    encoding: "utf8",
    timeout: 30000,
  });
  rmSync(home, { recursive: true, force: true });
  assert.equal(result.status, 101);
  assert.match(result.stderr, /^kunde inte starta Corvastel: /);
  assert.equal(result.stdout, "");
});
