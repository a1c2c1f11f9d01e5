// The desk page against layouts a user never made (planted in the store, or
// grown by a fault) and against keys pressed on a desk that shows nothing:
// the real host, a real Desktop folder, the page in Chromium.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  existsSync,
  mkdirSync,
  readdirSync,
  symlinkSync,
  writeFileSync,
} from "node:fs";
import { join } from "node:path";
import { waitFor } from "./support/host.mjs";
import { command } from "./support/http.mjs";
import { fence, openDesk, portal } from "./support/desk.mjs";

// The most fences one window builds (the page's own limit).
const MAX_DRAWN_FENCES = 100;

test("a layout of 10,000 fences shows the desk with the fences in the window, the last ones on top", async (t) => {
  const inWindow = [];
  const { page } = await openDesk(t, {
    files: ["a.txt", "b.txt"],
    fences: (home) =>
      Array.from({ length: 10_000 }, (_, i) => {
        if (i % 2 === 1)
          return portal(`far${i}`, join(home, "Desktop"), { x: 4000, y: 40 });
        const made = fence(`near${i}`, {
          x: 300 + ((i * 37) % 700),
          y: (i * 53) % 400,
          w: 200,
          h: 150,
          items: [join(home, "Desktop", "b.txt")],
        });
        inWindow.push(made.id);
        return made;
      }),
  });
  const built = await page.evaluate(() =>
    [...document.querySelectorAll("[data-fence]")].map((f) => ({
      id: f.getAttribute("data-fence"),
      inWindow: (() => {
        const r = f.getBoundingClientRect();
        return (
          r.right > 0 &&
          r.bottom > 0 &&
          r.left < innerWidth &&
          r.top < innerHeight
        );
      })(),
    })),
  );
  assert.deepEqual(
    built.map((f) => f.id),
    inWindow.slice(-MAX_DRAWN_FENCES),
  );
  assert.ok(built.every((f) => f.inWindow));
  // The desktop's loose file is there too, beside the Trash.
  await page.locator('[data-container="loose"][data-path$="/a.txt"]').waitFor();
});

test("on a desk hidden by a double click, Ctrl+A and Delete or a band and Delete trash nothing", async (t) => {
  const files = ["a.txt", "b.txt", "c.txt"];
  const { page, desktop, trash } = await openDesk(t, { files });
  const layoutHidden = () =>
    page.evaluate(() =>
      [...document.querySelectorAll(".layer")].some((l) =>
        l.classList.contains("hidden"),
      ),
    );
  // An empty spot of the desk, away from the tiles in the left columns.
  await page.mouse.dblclick(900, 500);
  assert.ok(await waitFor(layoutHidden));
  await page.keyboard.press("Control+a");
  await page.keyboard.press("Delete");
  // A band over every tile the hidden desk still holds.
  await page.mouse.move(2, 2);
  await page.mouse.down();
  await page.mouse.move(600, 700, { steps: 5 });
  await page.mouse.up();
  await page.keyboard.press("Delete");
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.deepEqual(readdirSync(desktop).sort(), files);
  assert.deepEqual(
    existsSync(join(trash, "files")) ? readdirSync(join(trash, "files")) : [],
    [],
  );
  // Shown again, the same keys work on what the user sees.
  await page.mouse.dblclick(900, 500);
  assert.ok(await waitFor(async () => !(await layoutHidden())));
  await page.keyboard.press("Control+a");
  assert.equal(await page.locator(".tile.selected").count(), files.length + 1);
});

for (const [what, sub] of [
  ['climbs out of its root with ".."', (root) => join(root, "..", "outside")],
  ["leads out of its root through a link", (root) => join(root, "link")],
]) {
  test(`a planted portal whose folder ${what} shows its root, and the stored layout is repaired`, async (t) => {
    let root;
    const { page, host } = await openDesk(t, {
      prepare: (home) => {
        root = join(home, "Documents");
        mkdirSync(root);
        writeFileSync(join(root, "notes.txt"), "mine");
        mkdirSync(join(home, "outside"));
        writeFileSync(
          join(home, "outside", "secret.txt"),
          "not for the portal",
        );
        symlinkSync(join(home, "outside"), join(root, "link"));
      },
      fences: (home) => {
        const documents = join(home, "Documents");
        return [
          portal("p", documents, {
            portal: { root: documents, sub: sub(documents) },
          }),
        ];
      },
    });
    await page.locator('[data-fence="p"] [data-path$="/notes.txt"]').waitFor();
    assert.equal(await page.locator('[data-path$="/secret.txt"]').count(), 0);
    const stored = async () =>
      (await command(host, "doc_get", { name: "layout" })).value.fences[0]
        .portal;
    assert.ok(await waitFor(async () => (await stored()).sub === root));
    assert.deepEqual(await stored(), { root, sub: root });
  });
}
