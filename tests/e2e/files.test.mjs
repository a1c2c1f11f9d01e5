// A page lists a prepared desktop folder, renames and moves through the host
// commands, and hears the "fs-changed" that follows.
import { test, after, before } from "node:test";
import assert from "node:assert/strict";
import {
  mkdtempSync,
  mkdirSync,
  writeFileSync,
  readFileSync,
  existsSync,
  readdirSync,
  rmSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startHost } from "./support/host.mjs";
import { launchChromium, openPage } from "./support/browser.mjs";

const TRASH = "::{645FF040-5081-101B-9EC6-08002B30309D}";

let browser;
let root;
before(async () => {
  browser = await launchChromium();
  root = mkdtempSync(join(tmpdir(), "corvastel-e2e-files-"));
});
after(async () => {
  await browser?.close();
  rmSync(root, { recursive: true, force: true });
});

// A desktop folder named by the session's user-dirs file, as GLib reads it.
function prepareDesktop() {
  const desktop = join(root, "Skrivbord");
  const config = join(root, "config");
  mkdirSync(join(desktop, "Projects"), { recursive: true });
  mkdirSync(config, { recursive: true });
  writeFileSync(join(desktop, "notes.txt"), "notes");
  writeFileSync(join(desktop, "desktop.ini"), "");
  writeFileSync(join(desktop, ".hidden"), "");
  // A name that is not UTF-8: "caf" + Latin-1 e-acute + ".txt".
  writeFileSync(
    Buffer.concat([
      Buffer.from(join(desktop, "caf")),
      Buffer.from([0xe9]),
      Buffer.from(".txt"),
    ]),
    "latin-1",
  );
  writeFileSync(
    join(config, "user-dirs.dirs"),
    `XDG_DESKTOP_DIR="${desktop}"\n`,
  );
  return { desktop, config };
}

// Runs in the page: listens to "fs-changed" on the event channel and calls
// commands with the window's label and token, as the page library does.
async function connect(page, label, token) {
  await page.evaluate(
    async ({ label, token }) => {
      const query = new URLSearchParams({ label, token });
      const ws = new WebSocket(`ws://${location.host}/events?${query}`);
      window.fsChanged = [];
      await new Promise((resolve, reject) => {
        ws.addEventListener("open", resolve, { once: true });
        ws.addEventListener("error", reject, { once: true });
      });
      await new Promise((resolve) => {
        ws.addEventListener("message", (m) => {
          const frame = JSON.parse(m.data);
          if (frame.listening === "fs-changed") resolve();
          if (frame.event === "fs-changed")
            window.fsChanged.push(frame.payload);
        });
        ws.send(JSON.stringify({ listen: "fs-changed" }));
      });
      window.call = async (name, args) => {
        const res = await fetch(`/ipc/${name}`, {
          method: "POST",
          headers: {
            "Content-Type": "application/json",
            "X-Corvastel-Token": token,
            "X-Corvastel-Label": label,
          },
          body: JSON.stringify(args),
        });
        return { ok: res.ok, value: await res.json() };
      };
    },
    { label, token },
  );
}

const call = (page, name, args = {}) =>
  page.evaluate(({ name, args }) => window.call(name, args), { name, args });

test("a page lists the desktop, renames and moves, and hears fs-changed", async () => {
  const { desktop, config } = prepareDesktop();
  const host = await startHost({
    env: { LANG: "C", XDG_CONFIG_HOME: config },
  });
  try {
    const page = await openPage(browser, host, "/desk", "desk-0");
    await page.locator("main.desk").waitFor();
    await connect(page, "desk-0", host.bridge.token);

    const folders = await call(page, "get_folders");
    assert.equal(folders.ok, true);
    assert.deepEqual(Object.keys(folders.value), [
      "desktop",
      "public_desktop",
      "downloads",
      "documents",
      "pictures",
      "home",
    ]);
    assert.equal(folders.value.desktop, desktop);
    assert.equal(folders.value.public_desktop, "");

    const listed = await call(page, "list_desktop");
    assert.equal(listed.ok, true);
    const entries = listed.value;
    assert.equal(entries[0].path, TRASH);
    assert.equal(entries[0].virt, true);
    assert.deepEqual(Object.keys(entries[0]), [
      "path",
      "label",
      "name",
      "ext",
      "is_dir",
      "size",
      "modified",
      "virt",
      "public",
    ]);
    const files = entries.slice(1);
    assert.deepEqual(files.map((e) => e.label).sort(), [
      "Projects",
      "caf\ufffd.txt",
      "notes.txt",
    ]);
    const notes = files.find((e) => e.name === "notes.txt");
    assert.equal(notes.path, join(desktop, "notes.txt"));
    assert.equal(notes.size, 5);
    assert.equal(notes.ext, "txt");
    assert.equal(files.find((e) => e.name === "Projects").is_dir, true);

    const renamed = await call(page, "rename_item", {
      path: notes.path,
      newName: " plan.txt ",
    });
    assert.deepEqual(renamed, { ok: true, value: join(desktop, "plan.txt") });
    const taken = await call(page, "rename_item", {
      path: renamed.value,
      newName: "Projects",
    });
    assert.deepEqual(taken, { ok: false, value: "exists" });

    // The Latin-1 name's path leads back to its own file.
    const latin = files.find((e) => e.label === "caf\ufffd.txt");
    const moved = await call(page, "move_items", {
      paths: [renamed.value, latin.path],
      destDir: join(desktop, "Projects"),
    });
    assert.equal(moved.ok, true);
    assert.deepEqual(moved.value[0], {
      from: renamed.value,
      to: join(desktop, "Projects", "plan.txt"),
      copied: false,
    });
    assert.equal(moved.value.length, 2);
    assert.equal(
      readFileSync(join(desktop, "Projects", "plan.txt"), "utf8"),
      "notes",
    );
    const latinMoved = Buffer.concat([
      Buffer.from(join(desktop, "Projects", "caf")),
      Buffer.from([0xe9]),
      Buffer.from(".txt"),
    ]);
    assert.equal(readFileSync(latinMoved, "utf8"), "latin-1");
    assert.equal(existsSync(join(desktop, "notes.txt")), false);

    // The changes arrive as "fs-changed" naming the desktop as spelled by
    // get_folders, once per batch.
    await page.waitForFunction(
      (desktop) => window.fsChanged.some((batch) => batch.includes(desktop)),
      desktop,
      { timeout: 15000 },
    );
    const batches = await page.evaluate(() => window.fsChanged);
    for (const batch of batches) {
      assert.deepEqual(batch, [desktop]);
    }
    await page.close();
  } finally {
    await host.stop();
  }
});

test("move_items and trash_items asked to answer partly say what they did before an item failed", async () => {
  const host = await startHost({ env: { LANG: "C" } });
  try {
    const dir = mkdtempSync(join(root, "partly-"));
    const dest = join(dir, "dest");
    mkdirSync(dest);
    for (const name of ["a.txt", "c.txt", "d.txt", "f.txt"])
      writeFileSync(join(dir, name), name);
    const page = await openPage(browser, host, "/desk", "desk-0");
    await page.locator("main.desk").waitFor();
    await connect(page, "desk-0", host.bridge.token);
    const missing = join(dir, "missing.txt");

    const moved = await call(page, "move_items", {
      paths: [join(dir, "a.txt"), missing, join(dir, "c.txt")],
      destDir: dest,
      partly: true,
    });
    assert.equal(moved.ok, true);
    assert.deepEqual(moved.value.done, [
      { from: join(dir, "a.txt"), to: join(dest, "a.txt"), copied: false },
    ]);
    assert.match(moved.value.error, /os error 2/);
    assert.equal(existsSync(join(dir, "c.txt")), true);

    const all = await call(page, "move_items", {
      paths: [join(dir, "c.txt")],
      destDir: dest,
      partly: true,
    });
    assert.deepEqual(all.value, {
      done: [
        { from: join(dir, "c.txt"), to: join(dest, "c.txt"), copied: false },
      ],
      error: null,
    });

    const trashed = await call(page, "trash_items", {
      paths: [TRASH, join(dir, "d.txt"), join(dir, "f.txt")],
      partly: true,
    });
    assert.deepEqual(trashed.value, {
      done: [join(dir, "d.txt"), join(dir, "f.txt")],
      error: null,
    });
    // An item that is not there stops the call; what went before is told.
    writeFileSync(join(dir, "g.txt"), "g");
    writeFileSync(join(dir, "h.txt"), "h");
    const stopped = await call(page, "trash_items", {
      paths: [join(dir, "g.txt"), missing, join(dir, "h.txt")],
      partly: true,
    });
    assert.deepEqual(stopped.value.done, [join(dir, "g.txt")]);
    assert.match(stopped.value.error, /^Error during a `trash` operation: /);
    assert.equal(existsSync(join(dir, "g.txt")), false);
    assert.equal(existsSync(join(dir, "h.txt")), true);
    // One in a folder that is not there stops it before any goes.
    const refused = await call(page, "trash_items", {
      paths: [join(dir, "h.txt"), join(dir, "none", "x.txt")],
      partly: true,
    });
    assert.deepEqual(refused.value.done, []);
    assert.match(refused.value.error, /^Error during a `trash` operation: /);
    assert.equal(existsSync(join(dir, "h.txt")), true);
    await page.close();
  } finally {
    await host.stop();
  }
});

test("trash_items moves a file into the session's Trash and drops shell items", async () => {
  const host = await startHost({ env: { LANG: "C" } });
  try {
    const dataHome = join(host.configDir, "..", "data");
    const dir = mkdtempSync(join(root, "trash-"));
    const file = join(dir, "old.txt");
    writeFileSync(file, "old");
    const page = await openPage(browser, host, "/desk", "desk-0");
    await page.locator("main.desk").waitFor();
    await connect(page, "desk-0", host.bridge.token);
    const answer = await call(page, "trash_items", { paths: [TRASH, file] });
    assert.deepEqual(answer, { ok: true, value: null });
    assert.equal(existsSync(file), false);
    assert.equal(
      readFileSync(join(dataHome, "Trash", "files", "old.txt"), "utf8"),
      "old",
    );
    assert.match(
      readFileSync(
        join(dataHome, "Trash", "info", "old.txt.trashinfo"),
        "utf8",
      ),
      /^Path=/m,
    );
    await page.close();
  } finally {
    await host.stop();
  }
});

// Started in a folder full of items with the very names a page might send,
// the host acts on none of them: every command and route that takes a path
// refuses one that is not absolute before it touches anything. Known
// folders that the session names but that do not exist are "".
test("paths that are not absolute are refused and the working folder stays as it was", async () => {
  const work = mkdtempSync(join(root, "work-"));
  const config = join(root, "config-missing");
  mkdirSync(join(work, "sub"));
  mkdirSync(config, { recursive: true });
  for (const name of ["d.txt", "e.txt", TRASH])
    writeFileSync(join(work, name), name);
  writeFileSync(
    join(config, "user-dirs.dirs"),
    `XDG_DESKTOP_DIR="${join(root, "no-desktop")}"\nXDG_DOWNLOAD_DIR="${join(root, "no-downloads")}"\nXDG_DOCUMENTS_DIR="${work}"\n`,
  );
  const snapshot = () =>
    readdirSync(work, { recursive: true }).sort().join("\n");
  const before = snapshot();
  const host = await startHost({
    env: { LANG: "C", XDG_CONFIG_HOME: config },
    cwd: work,
  });
  try {
    const page = await openPage(browser, host, "/desk", "desk-0");
    await page.locator("main.desk").waitFor();
    await connect(page, "desk-0", host.bridge.token);
    const refused = [
      ["trash_items", { paths: ["d.txt"] }],
      ["trash_items", { paths: [join(work, "e.txt"), "d.txt"] }],
      ["rename_item", { path: "d.txt", newName: "x.txt" }],
      ["move_items", { paths: ["d.txt"], destDir: join(work, "sub") }],
      ["move_items", { paths: [join(work, "e.txt")], destDir: "." }],
      ["create_folder", { dir: "", name: "New" }],
      ["create_folder", { dir: ".", name: "New" }],
      ["list_folder", { path: "." }],
      ["watch_set", { paths: ["."] }],
      ["open_item", { path: "d.txt" }],
      ["clipboard_copy", { paths: ["d.txt"], cut: true }],
    ];
    for (const [name, args] of refused) {
      const answer = await call(page, name, args);
      assert.equal(answer.ok, false, `${name} ${JSON.stringify(args)}`);
      assert.match(answer.value, /expected an absolute path/, name);
    }
    // "" names no folder for watch_set; "::" items keep their meaning.
    assert.deepEqual(await call(page, "watch_set", { paths: [""] }), {
      ok: true,
      value: null,
    });
    assert.deepEqual(await call(page, "trash_items", { paths: [TRASH] }), {
      ok: true,
      value: null,
    });
    const shellMove = await call(page, "move_items", {
      paths: [TRASH],
      destDir: join(work, "sub"),
    });
    assert.equal(shellMove.ok, false);
    assert.match(shellMove.value, /os error 2\)$/);
    const icon = await page.evaluate(async (token) => {
      const res = await fetch(`/cvicon/?p=d.txt&s=48&token=${token}`);
      return res.status;
    }, host.bridge.token);
    assert.equal(icon, 404);
    assert.equal(snapshot(), before);

    const folders = await call(page, "get_folders");
    assert.equal(folders.value.desktop, "");
    assert.equal(folders.value.downloads, "");
    assert.equal(folders.value.documents, work);
    await page.close();
  } finally {
    await host.stop();
  }
});
