// The folder picker is the desktop's own chooser, shown by the host on the
// user's display and driven here from the keyboard as a person would.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startHost, waitFor } from "./support/host.mjs";
import { operation } from "./support/http.mjs";
import { startDisplay, x } from "./support/display.mjs";

function pick(host, options, label = "desk-0") {
  return operation(host, "dialog", "open", options, { label });
}

async function chooserWindow(display, title) {
  let id;
  const found = await waitFor(() => {
    id = x(display, "xdotool", [
      "search",
      "--onlyvisible",
      "--name",
      `^${title}$`,
    ])?.split("\n")[0];
    return Boolean(id);
  });
  assert.ok(found, `the chooser "${title}" is on the display`);
  return id;
}

test("the folder picker answers the folder chosen by keyboard, and null on cancel", async (t) => {
  const screen = await startDisplay({ windowManager: true });
  const root = mkdtempSync(join(tmpdir(), "corvastel-e2e-picker-"));
  const wanted = join(root, "Projekt åäö");
  mkdirSync(wanted, { recursive: true });
  const host = await startHost({ env: { LANG: "C", DISPLAY: screen.display } });
  t.after(async () => {
    await host.stop();
    await screen.stop();
    rmSync(root, { recursive: true, force: true });
  });

  await t.test("a folder typed into the location and accepted", async () => {
    const answer = pick(host, {
      directory: true,
      title: "Pick a portal folder",
      defaultPath: root,
    });
    const id = await chooserWindow(screen.display, "Pick a portal folder");
    x(screen.display, "xdotool", ["windowactivate", "--sync", id]);
    x(screen.display, "xdotool", ["key", "ctrl+l"]);
    x(screen.display, "xdotool", [
      "type",
      "--window",
      id,
      "--delay",
      "20",
      `${wanted}`,
    ]);
    x(screen.display, "xdotool", ["key", "Return"]);
    assert.deepEqual(await answer, { status: 200, value: wanted });
  });

  await t.test("Escape cancels, and the answer is null", async () => {
    const answer = pick(host, { directory: true, title: "Pick again" });
    const id = await chooserWindow(screen.display, "Pick again");
    x(screen.display, "xdotool", ["windowactivate", "--sync", id]);
    x(screen.display, "xdotool", ["key", "Escape"]);
    assert.deepEqual(await answer, { status: 200, value: null });
  });

  await t.test(
    "only folders are picked, and options must be of their type",
    async () => {
      for (const options of [
        { title: "x" },
        { directory: false },
        { directory: true, title: 5 },
      ]) {
        const res = await pick(host, options);
        assert.equal(res.status, 400, JSON.stringify(options));
      }
    },
  );

  await t.test("a window the host did not make may not pick", async () => {
    assert.equal(
      (await pick(host, { directory: true }, "intruder")).status,
      403,
    );
  });
});
