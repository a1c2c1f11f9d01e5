// A file that the desk draws twice (on the desk and in a portal that shows
// the Desktop folder) in the palette and the rename box, and the rename of
// a launcher, with the real host and real files: in Chromium, and in
// WebKitGTK, the engine users run.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  existsSync,
  mkdirSync,
  readFileSync,
  statSync,
  writeFileSync,
} from "node:fs";
import { join } from "node:path";
import { ROOT, waitFor } from "./support/host.mjs";
import { openDesk, openWebKitDesk, portal, tile } from "./support/desk.mjs";
import { asPath, textOpenerIn } from "./support/opener.mjs";
import { KEY } from "./support/webkit.mjs";

const SHOTS = join(ROOT, "out", "screenshots");
const FRUIT = ["apple", "banana", "cherry", "date", "elder", "fig", "grape"];
const B_WORDS = ["berry", "bean"];
const FILES = [...FRUIT, ...B_WORDS].map((name) => `${name}.txt`);
// "b" finds these, each drawn twice, best first ("bean" is shortest).
const B_ROWS = ["bean", "bean", "berry", "berry", "banana", "banana"].map(
  (name) => `${name}.txt`,
);

const deskPortal = (home) => [
  portal("desk", join(home, "Desktop"), { x: 600, y: 40, w: 520, h: 420 }),
];

test("Chromium: with the Desktop also shown in a portal, the palette shows each query's rows and its top row opens what it shows", async (t) => {
  let opener;
  const { page, desktop } = await openDesk(t, {
    files: FILES,
    fences: deskPortal,
    prepare: (home) => (opener = textOpenerIn(home)),
  });
  const bean = join(desktop, "bean.txt");
  assert.ok(await waitFor(async () => (await tile(page, bean).count()) === 2));

  await page.keyboard.press("Control+Space");
  const rows = page.locator(".palette .row .label");
  await page.keyboard.type("a");
  await page.keyboard.press("Backspace");
  await page.keyboard.type("b");
  assert.ok(
    await waitFor(
      async () =>
        JSON.stringify(await rows.allTextContents()) === JSON.stringify(B_ROWS),
    ),
    `rows: ${await rows.allTextContents()}`,
  );
  await page.screenshot({ path: join(SHOTS, "palette-twice-chromium.png") });
  await page.locator(".palette .row").first().click();
  assert.ok(
    await waitFor(() =>
      opener.opened().filter(Boolean).map(asPath).includes(bean),
    ),
    `opened: ${opener.opened()}`,
  );
  assert.deepEqual(opener.opened().filter(Boolean).map(asPath), [bean]);
});

test("Chromium: a desktop file also shown in a Desktop portal renames with F2 in one box, and Enter opens nothing", async (t) => {
  let opener;
  const { page, desktop } = await openDesk(t, {
    files: ["draft.txt"],
    fences: deskPortal,
    prepare: (home) => (opener = textOpenerIn(home)),
  });
  const from = join(desktop, "draft.txt");
  const to = join(desktop, "final.txt");
  assert.ok(await waitFor(async () => (await tile(page, from).count()) === 2));
  await tile(page, from).first().click();
  await page.keyboard.press("F2");
  const box = page.locator("textarea");
  await box.waitFor();
  assert.equal(await box.count(), 1);
  assert.ok(await box.evaluate((b) => document.activeElement === b));
  await page.keyboard.type("final");
  await page.screenshot({ path: join(SHOTS, "rename-twice-chromium.png") });
  await page.keyboard.press("Enter");
  assert.ok(await waitFor(() => existsSync(to) && !existsSync(from)));
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.deepEqual(opener.opened().filter(Boolean), [], "nothing is opened");
});

test("Chromium: renaming a launcher changes the name it shows, in its file, and Ctrl+Z brings the old one back", async (t) => {
  let launcher;
  const text = (name) =>
    `#!/usr/bin/env xdg-open\n[Desktop Entry]\nType=Application\nName=${name}\n` +
    "Comment=Writes notes\nExec=true\n";
  const { page } = await openDesk(t, {
    prepare: (home) => {
      launcher = join(home, "Desktop", "editor.desktop");
      writeFileSync(launcher, text("Editor"), { mode: 0o750 });
    },
  });
  const label = tile(page, launcher).locator(".label");
  assert.equal(await label.textContent(), "Editor");
  await tile(page, launcher).click();
  await page.keyboard.press("F2");
  await page.locator("textarea").waitFor();
  await page.keyboard.type("Notes");
  await page.keyboard.press("Enter");
  assert.ok(
    await waitFor(async () => (await label.textContent()) === "Notes"),
    "the tile shows the new name",
  );
  assert.equal(readFileSync(launcher, "utf8"), text("Notes"));
  assert.equal(statSync(launcher).mode & 0o7777, 0o750);

  await page.keyboard.press("Control+z");
  assert.ok(
    await waitFor(async () => (await label.textContent()) === "Editor"),
    "Undo shows the old name",
  );
  assert.equal(readFileSync(launcher, "utf8"), text("Editor"));
});

test("WebKitGTK: with the Desktop also shown in a portal, the palette shows each query's rows and a file renames in one box", async (t) => {
  mkdirSync(SHOTS, { recursive: true });
  const {
    wk,
    desktop,
    prepared: opener,
  } = await openWebKitDesk(t, {
    files: [...FILES, "draft.txt"],
    fences: deskPortal,
    prepare: textOpenerIn,
  });
  const bean = join(desktop, "bean.txt");
  assert.ok(
    await wk.waitFor(
      (path) => document.querySelectorAll(`[data-path="${path}"]`).length === 2,
      [bean],
      { tries: 600 },
    ),
    "WebKitGTK draws each desktop file twice",
  );

  await wk.press(KEY.control, " ");
  assert.ok(
    await wk.waitFor(
      () =>
        !!document
          .querySelector(".palette .field")
          ?.contentDocument?.querySelector("input"),
    ),
  );
  await wk.type("a");
  await wk.press("\uE003"); // Backspace
  await wk.type("b");
  assert.ok(
    await wk.waitFor(
      (wanted) =>
        JSON.stringify(
          [...document.querySelectorAll(".palette .row .label")].map(
            (l) => l.textContent,
          ),
        ) === wanted,
      [JSON.stringify(B_ROWS)],
    ),
    "the rows of the query",
  );
  await wk.screenshot(join(SHOTS, "palette-twice-webkit.png"));
  const top = await wk.evaluate(() => {
    const r = document.querySelector(".palette .row").getBoundingClientRect();
    return {
      x: Math.round(r.x + r.width / 2),
      y: Math.round(r.y + r.height / 2),
    };
  });
  await wk.click(top);
  assert.ok(
    await waitFor(() =>
      opener.opened().filter(Boolean).map(asPath).includes(bean),
    ),
    `opened: ${opener.opened()}`,
  );

  const from = join(desktop, "draft.txt");
  const to = join(desktop, "final.txt");
  const at = await wk.evaluate((path) => {
    const r = document
      .querySelector(`[data-path="${path}"]`)
      .getBoundingClientRect();
    return { x: Math.round(r.x + r.width / 2), y: Math.round(r.y + 20) };
  }, from);
  await wk.click(at);
  await wk.press(KEY.f2);
  assert.ok(
    await wk.waitFor(
      () =>
        document.querySelectorAll("textarea").length === 1 &&
        document.activeElement?.tagName === "TEXTAREA",
    ),
    "one rename box, with the focus",
  );
  await wk.type("final");
  await wk.screenshot(join(SHOTS, "rename-twice-webkit.png"));
  await wk.press(KEY.enter);
  assert.ok(await waitFor(() => existsSync(to) && !existsSync(from)));
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.deepEqual(
    opener.opened().filter(Boolean).map(asPath),
    [bean],
    "Enter opens nothing",
  );
});
