// What was cut or copied can still be pasted after Corvastel has gone: at
// exit the clipboard goes to the desktop's clipboard manager (the x_client
// fixture plays one, as ICCCM describes it).
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { startHost } from "./support/host.mjs";
import { command } from "./support/http.mjs";
import { startDisplay } from "./support/display.mjs";
import { startXClient } from "./support/xserver.mjs";

function clipboard(display, target) {
  try {
    return execFileSync(
      "xclip",
      ["-selection", "clipboard", "-o", "-t", target],
      {
        env: { ...process.env, DISPLAY: display },
        encoding: "utf8",
        timeout: 10000,
      },
    );
  } catch {
    return undefined;
  }
}

test("a cut made before the exit is pasted afterwards from the clipboard manager", async () => {
  const screen = await startDisplay();
  const dir = mkdtempSync(join(tmpdir(), "corvastel-clipboard-"));
  const file = join(dir, "moved later.txt");
  writeFileSync(file, "text");
  let manager;
  let host;
  try {
    manager = await startXClient(screen.display, ["clipboard-manager"]);
    host = await startHost({ env: { DISPLAY: screen.display, LANG: "C" } });
    const { value } = await command(host, "clipboard_copy", {
      paths: [file],
      cut: true,
    });
    assert.equal(value, true);
    const { code } = await host.stop();
    host = undefined;
    assert.equal(code, 0);
    assert.equal(
      clipboard(screen.display, "x-special/gnome-copied-files"),
      `cut\n${pathToFileURL(file).href}`,
    );
  } finally {
    if (host) await host.stop();
    if (manager) await manager.stop();
    await screen.stop();
    rmSync(dir, { recursive: true, force: true });
  }
});
