// open_item hands items to the desktop's default applications: a private
// data folder registers an opener that writes down each address it gets and
// the folder it runs in. Launchers start their own program when trusted.
import { test, after, before } from "node:test";
import assert from "node:assert/strict";
import {
  mkdtempSync,
  mkdirSync,
  writeFileSync,
  readFileSync,
  existsSync,
  rmSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startHost, waitFor } from "./support/host.mjs";
import { command } from "./support/http.mjs";
import { registerOpener } from "./support/opener.mjs";

const TRASH = "::{645FF040-5081-101B-9EC6-08002B30309D}";

let host;
let root;
let opener;
before(async () => {
  root = mkdtempSync(join(tmpdir(), "corvastel-e2e-open-"));
  const data = join(root, "data");
  const config = join(root, "config");
  opener = registerOpener({
    dir: root,
    data,
    config,
    types: ["text/plain", "x-scheme-handler/trash"],
  });
  host = await startHost({
    env: { XDG_DATA_HOME: data, XDG_CONFIG_HOME: config },
  });
});
after(async () => {
  await host?.stop();
  rmSync(root, { recursive: true, force: true });
});

const opened = () => opener.opened();
const lines = (file) =>
  existsSync(file) ? readFileSync(file, "utf8").split("\n") : [];

test("a file and the Trash open with their default applications", async () => {
  const file = join(root, "notes and more.txt");
  writeFileSync(file, "text");
  assert.deepEqual(await command(host, "open_item", { path: file }), {
    status: 200,
    value: true,
  });
  assert.ok(
    await waitFor(() => opened().includes(join(root, "notes and more.txt"))),
  );

  assert.deepEqual(await command(host, "open_item", { path: TRASH }), {
    status: 200,
    value: true,
  });
  assert.ok(
    await waitFor(() => opened().includes("trash:///")),
    opened().join(","),
  );
});

test("nothing that takes the item answers false", async () => {
  const cases = [
    { path: join(root, "missing.txt") },
    { path: "::{00000000-0000-0000-0000-000000000000}" },
    { path: join(root, "notes and more.txt"), verb: "edit" },
    // No file manager answers on this session bus.
    { path: join(root, "notes and more.txt"), verb: "properties" },
  ];
  for (const args of cases) {
    assert.deepEqual(
      await command(host, "open_item", args),
      { status: 200, value: false },
      JSON.stringify(args),
    );
  }
  // An empty path names no item at all: refused like any path that is not absolute.
  const empty = await command(host, "open_item", { path: "" });
  assert.equal(empty.status, 400);
  assert.match(empty.value, /absolute path/);
});

test("an opened item's program runs in the item's folder", async () => {
  const folder = join(root, "a folder");
  mkdirSync(folder);
  const file = join(folder, "letter.txt");
  writeFileSync(file, "text");
  assert.deepEqual(await command(host, "open_item", { path: file }), {
    status: 200,
    value: true,
  });
  assert.ok(await waitFor(() => opened().includes(file)));
  assert.ok(
    await waitFor(() => opener.folders().includes(folder)),
    opener.folders().join(","),
  );
});

test("a trusted launcher starts its program; an untrusted one answers false", async () => {
  const folder = join(root, "launchers");
  mkdirSync(folder);
  const ran = join(folder, "ran.txt");
  const entry = (name) =>
    [
      "[Desktop Entry]",
      "Type=Application",
      `Name=${name}`,
      'Exec=sh -c "pwd > ran.txt"',
      "",
    ].join("\n");
  // Made executable by its owner, as the desktop's file managers require.
  const trusted = join(folder, "trusted.desktop");
  writeFileSync(trusted, entry("Trusted"), { mode: 0o755 });
  assert.deepEqual(await command(host, "open_item", { path: trusted }), {
    status: 200,
    value: true,
  });
  assert.ok(
    await waitFor(() => lines(ran)[0] === folder),
    lines(ran).join(","),
  );
  rmSync(ran);

  // A launcher that came from elsewhere: neither started nor opened as text.
  const untrusted = join(folder, "untrusted.desktop");
  writeFileSync(untrusted, entry("Untrusted"), { mode: 0o644 });
  assert.deepEqual(await command(host, "open_item", { path: untrusted }), {
    status: 200,
    value: false,
  });
  assert.ok(!opened().includes(untrusted), "handed to the text opener");
});
