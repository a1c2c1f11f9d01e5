// Shell icons in the product's own web views come through a URI scheme of
// the views' context, answered by the same icon workers as the bridge's
// path, without a loopback connection (probe build: the product plus a
// test-only hook that runs script in a page).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { startProbe } from "./support/probe.mjs";
import { waitFor } from "./support/host.mjs";
import { prepareHome } from "./support/desk.mjs";

let probe;
let prepared;
before(async () => {
  prepared = prepareHome(["notes.txt", "photos/", "report.pdf"]);
  probe = await startProbe({ home: prepared.home, env: prepared.env });
  assert.ok(
    await probe.pageReady("desk-0", "main.desk"),
    `the desk page loads: ${probe.output().stderr}`,
  );
});
after(async () => {
  const { code } = await probe.stop();
  assert.equal(code, 0);
});

test("the desk's icons load through the view's own scheme, not over HTTP", async () => {
  let icons;
  assert.ok(
    await waitFor(
      async () => {
        icons = await probe.run(
          "desk-0",
          `return [...document.querySelectorAll(".tile img")].map((img) => ({
             src: img.getAttribute("src"),
             width: img.complete ? img.naturalWidth : 0,
           }));`,
        );
        return icons.length >= 4 && icons.every((icon) => icon.width > 0);
      },
      { tries: 200, delay: 100 },
    ),
    `every tile's icon loads: ${JSON.stringify(icons)}`,
  );
  for (const icon of icons) assert.match(icon.src, /^cvicon:\/cvicon\/\?p=/);
  const fetched = await probe.run(
    "desk-0",
    `return performance.getEntriesByType("resource").map((e) => e.name).filter((n) => n.includes("/cvicon/") && n.startsWith("http"));`,
  );
  assert.deepEqual(fetched, []);
});

test("odd and hostile icon addresses fail cleanly and the host keeps serving", async () => {
  const file = join(prepared.desktop, "notes.txt");
  // Readable, but outside every folder the desk lists.
  const outside = join(prepared.home, "private.txt");
  writeFileSync(outside, "private");
  const cases = [
    [
      "a file's icon",
      `cvicon:/cvicon/?p=${encodeURIComponent(file)}&s=32&v=1`,
      32,
    ],
    [
      "a missing file",
      `cvicon:/cvicon/?p=${encodeURIComponent(file + ".gone")}&s=32&v=1`,
      0,
    ],
    [
      "a file the pages were not given",
      `cvicon:/cvicon/?p=${encodeURIComponent(outside)}&s=32&v=1`,
      0,
    ],
    ["no query", "cvicon:/cvicon/", 0],
    [
      "a path that is not UTF-8",
      "cvicon:/cvicon/?p=%2Ftmp%2F%FF%FE&s=32&v=1",
      0,
    ],
    [
      "a size that is no number: the default size",
      `cvicon:/cvicon/?p=${encodeURIComponent(file)}&s=big&v=1`,
      48,
    ],
    ["a path no route serves", "cvicon:/etc/passwd", 0],
    [
      "a 100,000-character path",
      `cvicon:/cvicon/?p=%2F${"a".repeat(100000)}&s=32&v=1`,
      0,
    ],
  ];
  for (const [name, src, width] of cases) {
    const result = await probe.run(
      "desk-0",
      `return await new Promise((resolve) => {
         const img = new Image();
         img.onload = () => resolve({ loaded: true, width: img.naturalWidth });
         img.onerror = () => resolve({ loaded: false, width: 0 });
         img.src = ${JSON.stringify(src)};
       });`,
    );
    assert.equal(
      result.loaded,
      width > 0,
      `${name}: ${JSON.stringify(result)}`,
    );
    assert.equal(result.width, width, name);
  }
  const reply = JSON.parse(
    await probe.run(
      "desk-0",
      `return await window.webkit.messageHandlers.corvastel.postMessage(JSON.stringify({ command: "os_locale", args: {} }));`,
    ),
  );
  assert.ok("ok" in reply, "the host still answers");
});
