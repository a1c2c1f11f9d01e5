// The tray's menu driven the way a tray host drives it: over a private
// session bus, through the dbusmenu interface of the status item.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { waitFor } from "./support/host.mjs";
import { command } from "./support/http.mjs";
import {
  clickEntry,
  gdbus,
  itemProperties,
  ITEM_PATH,
  menuLayout,
  startHostOnSessionBus,
} from "./support/session_bus.mjs";
import { findWindows } from "./support/x11.mjs";

const ENGLISH = [
  "Settings…",
  "Show Windows desktop icons",
  undefined,
  "Quit Corvastel",
];
const SWEDISH = [
  "Inställningar…",
  "Visa Windows skrivbordsikoner",
  undefined,
  "Avsluta Corvastel",
];

for (const [lang, labels] of [
  ["C", ENGLISH],
  ["sv_SE.UTF-8", SWEDISH],
]) {
  test(`with LANG=${lang} the tray shows its icon and menu in that language`, async () => {
    const host = await startHostOnSessionBus({ env: { LANG: lang } });
    try {
      const layout = await menuLayout(host.bus);
      assert.deepEqual(
        layout.map((e) => e.label),
        labels,
      );
      assert.deepEqual(
        layout.map((e) => e.type),
        [undefined, undefined, "separator", undefined],
      );
      // First run: the desktop's icons are hidden, so no check mark.
      assert.equal(layout[1].toggleType, "checkmark");
      assert.equal(layout[1].toggleState, 0);

      const item = await itemProperties(host.bus);
      assert.equal(item.Id, "main");
      assert.equal(item.Title, "Corvastel");
      assert.equal(item.Status, "Active");
      const image = join(item.IconThemePath, `${item.IconName}.png`);
      assert.deepEqual(
        [...readFileSync(image).subarray(1, 4)]
          .map((c) => String.fromCharCode(c))
          .join(""),
        "PNG",
      );
    } finally {
      await host.stop();
    }
  });
}

test("choosing windows_icons toggles the mark and icons_hidden; quit ends with code 0", async () => {
  const host = await startHostOnSessionBus({ env: { LANG: "C" } });
  try {
    const entry = (await menuLayout(host.bus)).find(
      (e) => e.label === ENGLISH[1],
    );
    for (const [mark, hidden] of [
      [1, false],
      [0, true],
    ]) {
      await clickEntry(host.bus, entry.id);
      assert.ok(
        await waitFor(async () => {
          const now = (await menuLayout(host.bus)).find(
            (e) => e.id === entry.id,
          );
          return now.toggleState === mark;
        }),
        `check mark ${mark}`,
      );
      assert.deepEqual(await command(host, "windows_icons_hidden"), {
        status: 200,
        value: hidden,
      });
    }

    const { IconThemePath: imageFolder } = await itemProperties(host.bus);
    assert.ok(existsSync(imageFolder));
    const quit = (await menuLayout(host.bus)).find(
      (e) => e.label === ENGLISH[3],
    );
    // The program may end before its answer to the click is out.
    await clickEntry(host.bus, quit.id).catch((error) =>
      assert.match(error.message, /NoReply/),
    );
    const { code } = await host.exited;
    assert.equal(code, 0);
    // The exit path ran: the bridge file is gone, and so is the tray image.
    assert.equal(existsSync(host.bridgeFile), false);
    assert.equal(existsSync(imageFolder), false);
    assert.deepEqual(host.output(), { stdout: "", stderr: "" });
  } finally {
    await host.stop();
  }
});

test("the tray's secondary activation (a middle click) opens the settings window", async () => {
  const host = await startHostOnSessionBus({ env: { LANG: "C" } });
  try {
    const display = process.env.DISPLAY;
    const settings = {
      pid: host.bus.pid,
      title: "Corvastel",
      role: "settings",
    };
    assert.deepEqual(await findWindows(display, settings), []);
    await gdbus(
      host.bus,
      host.bus.name,
      ITEM_PATH,
      "org.kde.StatusNotifierItem.SecondaryActivate",
      "0",
      "0",
    );
    assert.ok(
      await waitFor(
        async () => (await findWindows(display, settings)).length === 1,
      ),
    );
  } finally {
    await host.stop();
  }
});
