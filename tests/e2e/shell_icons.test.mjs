// Icons of files, folders and the Trash from a page in Chromium: rendered by
// the host's icon workers, cached by address, and 404 for what is missing.
// Images are drawn only for paths the pages were given (listed items, known
// folders), so each test lists the folder it draws from.
import { test, after, before } from "node:test";
import assert from "node:assert/strict";
import http from "node:http";
import { mkdtempSync, mkdirSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startHost } from "./support/host.mjs";
import { command, getBytes } from "./support/http.mjs";
import { launchChromium, openPage } from "./support/browser.mjs";
import { solidPng, pngHeader } from "./support/png.mjs";

const TRASH = "::{645FF040-5081-101B-9EC6-08002B30309D}";

let browser;
let host;
let page;
let root;
before(async () => {
  browser = await launchChromium();
  host = await startHost();
  page = await openPage(browser, host, "/desk", "desk-0");
  root = mkdtempSync(join(tmpdir(), "corvastel-e2e-icons-"));
  // The Trash is an item of the desktop listing.
  assert.equal((await command(host, "list_desktop")).status, 200);
});

// Lists the folder as a portal would, which gives its items to the pages.
async function listFolder(path) {
  const listed = await command(host, "list_folder", { path });
  assert.equal(listed.status, 200, JSON.stringify(listed.value));
  return listed.value;
}
after(async () => {
  await browser?.close();
  await host?.stop();
  rmSync(root, { recursive: true, force: true });
});

const address = (path, size = 48, version = 1) =>
  `/cvicon/?p=${encodeURIComponent(path)}&s=${size}&v=${version}`;

// Loads the address as an <img> in the page: its natural size, or null when
// it does not load.
function imageSize(url) {
  return page.evaluate(
    (url) =>
      new Promise((resolve) => {
        const img = new Image();
        img.onload = () =>
          resolve({ width: img.naturalWidth, height: img.naturalHeight });
        img.onerror = () => resolve(null);
        img.src = url;
      }),
    url,
  );
}

// The raw answer, headers in the order sent.
const get = (url) => getBytes(host, url);

const ours = (raw) => {
  const names = [];
  for (let i = 0; i < raw.length; i += 2) {
    if (
      ["content-type", "cache-control", "access-control-allow-origin"].includes(
        raw[i].toLowerCase(),
      )
    )
      names.push(`${raw[i]}: ${raw[i + 1]}`);
  }
  return names;
};

test("an image file, a folder and the Trash load as PNG images in the page", async () => {
  const picture = join(root, "wide photo #1.png");
  writeFileSync(picture, solidPng(100, 50, [200, 30, 30]));
  const folder = join(root, "Projekt å");
  mkdirSync(folder);
  await listFolder(root);

  // The picture is its own thumbnail, shrunk to fit 48 x 48.
  assert.deepEqual(await imageSize(address(picture)), {
    width: 48,
    height: 24,
  });
  assert.deepEqual(await imageSize(address(folder)), { width: 48, height: 48 });
  assert.deepEqual(await imageSize(address(TRASH, 32)), {
    width: 32,
    height: 32,
  });

  const answer = await get(address(folder));
  assert.equal(answer.status, 200);
  assert.deepEqual(ours(answer.raw), [
    "Content-Type: image/png",
    "Cache-Control: max-age=86400",
    "Access-Control-Allow-Origin: *",
  ]);
  assert.deepEqual(pngHeader(answer.body), {
    width: 48,
    height: 48,
    bitDepth: 8,
    colourType: 6,
  });
});

test("icon only asks for the type's icon instead of the thumbnail", async () => {
  const picture = join(root, "icon-only.png");
  writeFileSync(picture, solidPng(100, 50, [0, 0, 255]));
  await listFolder(root);
  assert.deepEqual(await imageSize(address(picture, 64) + "&i=1"), {
    width: 64,
    height: 64,
  });
});

test("the same address is answered from the cache; a new version renders again", async () => {
  const picture = join(root, "changing.png");
  writeFileSync(picture, solidPng(40, 20, [0, 128, 0]));
  await listFolder(root);
  const first = await get(address(picture, 48, 7));
  assert.deepEqual(pngHeader(first.body).width, 40);

  // The file changes but the address does not: the cached image comes back.
  writeFileSync(picture, solidPng(30, 30, [0, 0, 0]));
  const second = await get(address(picture, 48, 7));
  assert.equal(second.status, 200);
  assert.ok(
    second.body.equals(first.body),
    "the second answer has the first answer's bytes",
  );
  assert.deepEqual(ours(second.raw), ours(first.raw));

  const renewed = await get(address(picture, 48, 8));
  assert.deepEqual(pngHeader(renewed.body), {
    width: 30,
    height: 30,
    bitDepth: 8,
    colourType: 6,
  });
});

test("a missing path answers 404 and renders again once it exists", async () => {
  const later = join(root, "later.png");
  writeFileSync(later, solidPng(16, 16, [1, 2, 3]));
  await listFolder(root);
  rmSync(later);
  const missing = await get(address(later));
  assert.equal(missing.status, 404);
  assert.equal(missing.body.length, 0);
  assert.deepEqual(ours(missing.raw), []);
  assert.equal(await imageSize(address(later)), null);

  writeFileSync(later, solidPng(16, 16, [1, 2, 3]));
  const found = await get(address(later));
  assert.equal(found.status, 200);
  assert.deepEqual(pngHeader(found.body).width, 16);
});

test("icon addresses carry the token like every other request", async () => {
  const res = await new Promise((resolve, reject) =>
    http
      .get(
        {
          host: "127.0.0.1",
          port: host.bridge.port,
          path: address(TRASH),
          headers: { Host: `127.0.0.1:${host.bridge.port}` },
        },
        resolve,
      )
      .on("error", reject),
  );
  res.resume();
  assert.equal(res.statusCode, 403);
});

test("only paths the pages were given have images; every other path answers alike", async () => {
  const listed = join(root, "given");
  const elsewhere = join(root, "private");
  mkdirSync(listed);
  mkdirSync(elsewhere);
  writeFileSync(join(listed, "shown.png"), solidPng(20, 20, [9, 9, 9]));
  const secret = join(elsewhere, "secret.png");
  writeFileSync(secret, solidPng(20, 20, [200, 0, 0]));
  await listFolder(listed);

  assert.equal((await get(address(join(listed, "shown.png")))).status, 200);
  // A picture that exists but was never listed, the same reached by climbing
  // out of a listed folder, and a path that exists nowhere: one answer.
  const answers = [];
  for (const path of [
    secret,
    join(listed, "..", "private", "secret.png"),
    join(elsewhere, "missing.png"),
    "/etc/passwd",
  ]) {
    const answer = await get(address(path));
    answers.push({
      status: answer.status,
      body: answer.body.toString("base64"),
      headers: ours(answer.raw),
    });
  }
  for (const answer of answers)
    assert.deepEqual(answer, { status: 404, body: "", headers: [] });

  // Once its folder is listed, the picture is given and drawn.
  await listFolder(elsewhere);
  assert.equal((await get(address(secret))).status, 200);
});
