// Tiles dragged with the real pointer in the product's own desk window
// (WebKitGTK, the engine users run), on a display with a window manager: a
// loose tile onto a group fence, a fence's tile onto the bare desk, and a
// tile onto a folder, which moves the file on disk. What each drop did is
// read from the stored layout and the files; screenshots of the screen show
// the ghost and the drop light mid-drag.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { ROOT, waitFor } from "./support/host.mjs";
import { startDeskWindow } from "./support/desk_window.mjs";
import { command } from "./support/http.mjs";
import { fence, prepareHome } from "./support/desk.mjs";
import { APP_ID } from "./support/store.mjs";

const SHOTS = join(ROOT, "out", "screenshots");

test(
  "real pointer drags in the product's desk window: onto a group fence, out of it onto the desk, and onto a folder",
  { timeout: 300_000 },
  async (t) => {
    mkdirSync(SHOTS, { recursive: true });
    const { home, desktop, config, env } = prepareHome([
      "loose.txt",
      "kept.txt",
      "member.txt",
      "Inbox/",
    ]);
    writeFileSync(join(desktop, "kept.txt"), "kept on disk");
    const d = (name) => join(desktop, name);
    mkdirSync(join(config, APP_ID), { recursive: true });
    writeFileSync(
      join(config, APP_ID, "settings.json"),
      JSON.stringify({ version: 1, locale: "en", welcomed: true }),
    );
    writeFileSync(
      join(config, APP_ID, "layout.json"),
      JSON.stringify({
        version: 1,
        hidden: false,
        fences: [
          fence("group", {
            title: "Group",
            x: 600,
            y: 80,
            w: 400,
            h: 260,
            hue: 210,
            items: [d("member.txt")],
          }),
        ],
        loose: {
          [d("loose.txt")]: { m: 0, x: 100, y: 100 },
          [d("kept.txt")]: { m: 0, x: 100, y: 300 },
          [d("Inbox")]: { m: 0, x: 100, y: 500 },
        },
      }),
    );
    const { screen, probe, win, xdo, inPage } = await startDeskWindow(
      t,
      { home, env },
      '[data-fence="group"] [data-path]',
    );
    const onScreen = (point) => [
      String(Math.round(win.x + point.x)),
      String(Math.round(win.y + point.y)),
    ];
    /** The centre of an element of the page, in page pixels. */
    const centre = (selector) =>
      probe.run(
        "desk-0",
        `const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
         return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`,
      );
    const storedLayout = async () =>
      (await command(probe, "doc_get", { name: "layout" })).value;
    const tileOf = (path) => `[data-path="${path}"]`;

    /**
     * Presses the pointer on `from`, moves it in steps to `to` and lets go;
     * `midway` runs while the button is still held over `to`.
     */
    async function drag(from, to, midway) {
      xdo("mousemove", ...onScreen(from));
      xdo("mousedown", "1");
      for (let i = 1; i <= 12; i++) {
        xdo(
          "mousemove",
          ...onScreen({
            x: from.x + ((to.x - from.x) * i) / 12,
            y: from.y + ((to.y - from.y) * i) / 12,
          }),
        );
      }
      if (midway) await midway();
      xdo("mouseup", "1");
    }
    const screenshot = (name) =>
      execFileSync("import", ["-window", "root", join(SHOTS, `${name}.png`)], {
        env: { ...process.env, DISPLAY: screen.display },
      });

    // 1. A loose tile onto the group fence: the fence holds it, the file stays.
    const fenceBody = await centre('[data-fence="group"]');
    await drag(await centre(tileOf(d("loose.txt"))), fenceBody, async () => {
      assert.ok(
        await waitFor(() =>
          inPage(
            `return document.querySelector(".ghost") !== null &&
               document.querySelector('[data-fence="group"]').classList.contains("hot")`,
          ),
        ),
        "the ghost follows the pointer and the fence is lit",
      );
      screenshot("drag-webkit-fence-lit");
    });
    assert.ok(
      await waitFor(async () =>
        (await storedLayout()).fences[0].items.includes(d("loose.txt")),
      ),
      "the layout puts the tile in the fence",
    );
    assert.equal((await storedLayout()).loose[d("loose.txt")], undefined);
    assert.ok(existsSync(d("loose.txt")), "arranging moves no file");
    assert.equal(
      await inPage("return document.querySelector('.ghost') === null"),
      true,
    );

    // 2. The fence's own tile onto the bare desk: a loose place where it fell.
    const drop = { x: 400, y: 600 };
    await drag(
      await centre(`[data-fence="group"] ${tileOf(d("member.txt"))}`),
      drop,
    );
    let layout;
    assert.ok(
      await waitFor(
        async () =>
          (layout = await storedLayout()).loose[d("member.txt")] !== undefined,
      ),
      "the tile is placed on the desk",
    );
    assert.equal(layout.fences[0].items.includes(d("member.txt")), false);
    // Centred on the drop point, on the 4 px grid (a medium cell is 88 × 92).
    assert.deepEqual(layout.loose[d("member.txt")], { m: 0, x: 356, y: 556 });
    assert.ok(existsSync(d("member.txt")));

    // 3. A tile onto a folder: the file moves into it, and the notice says so.
    await drag(
      await centre(tileOf(d("kept.txt"))),
      await centre(tileOf(d("Inbox"))),
      async () => {
        assert.ok(
          await waitFor(() =>
            inPage(
              `return document.querySelector('${tileOf(d("Inbox"))}').classList.contains("hot")`,
            ),
          ),
          "the folder tile is lit",
        );
        screenshot("drag-webkit-folder-lit");
      },
    );
    assert.ok(
      await waitFor(() => existsSync(join(d("Inbox"), "kept.txt"))),
      "moved into the folder",
    );
    assert.equal(existsSync(d("kept.txt")), false);
    assert.equal(
      readFileSync(join(d("Inbox"), "kept.txt"), "utf8"),
      "kept on disk",
    );
    assert.ok(
      await waitFor(async () =>
        (
          await inPage(
            "return [...document.querySelectorAll('.notice')].map((n) => n.textContent.trim())",
          )
        ).includes("1 items movedUndo"),
      ),
      "the move's notice",
    );
    assert.equal((await storedLayout()).loose[d("kept.txt")], undefined);
  },
);
