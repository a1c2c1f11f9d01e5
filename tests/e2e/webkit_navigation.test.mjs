// The product's web views never leave our origin: no foreign page loads
// where the token is. Links to elsewhere open in the user's browser through
// the opener service (here a recording stand-in for the browser).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { once } from "node:events";
import {
  chmodSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startProbe } from "./support/probe.mjs";
import { waitFor } from "./support/host.mjs";

let probe;
let foreign;
let foreignOrigin;
const foreignHits = [];
let opened;

// A browser stand-in: the default handler of http and https addresses,
// which writes each address it is asked to open into a file.
function installBrowser(home) {
  const apps = join(home, "data", "applications");
  mkdirSync(apps, { recursive: true });
  mkdirSync(join(home, "config"), { recursive: true });
  const script = join(home, "record-url");
  opened = join(home, "opened.txt");
  writeFileSync(script, `#!/bin/sh\necho "$1" >> "${opened}"\n`);
  chmodSync(script, 0o755);
  writeFileSync(
    join(apps, "test-browser.desktop"),
    [
      "[Desktop Entry]",
      "Type=Application",
      "Name=Test browser",
      `Exec=${script} %u`,
      "MimeType=x-scheme-handler/http;x-scheme-handler/https;",
      "",
    ].join("\n"),
  );
  writeFileSync(
    join(home, "config", "mimeapps.list"),
    [
      "[Default Applications]",
      "x-scheme-handler/http=test-browser.desktop",
      "x-scheme-handler/https=test-browser.desktop",
      "",
    ].join("\n"),
  );
}

const openedAddresses = () =>
  existsSync(opened)
    ? readFileSync(opened, "utf8").split("\n").filter(Boolean)
    : [];

before(async () => {
  // A page on another loopback port, as any local program could serve.
  foreign = createServer((req, res) => {
    foreignHits.push(req.url);
    res.setHeader("Content-Type", "text/html");
    res.end("<!doctype html><title>foreign</title><p>foreign</p>");
  });
  foreign.listen(0, "127.0.0.1");
  await once(foreign, "listening");
  foreignOrigin = `http://127.0.0.1:${foreign.address().port}`;

  const home = mkdtempSync(join(tmpdir(), "corvastel-e2e-"));
  installBrowser(home);
  probe = await startProbe({ home, env: { LANG: "C" } });
  assert.ok(
    await probe.pageReady("desk-0", "main.desk"),
    `the desk page loads: ${probe.output().stderr}`,
  );
});
after(async () => {
  await probe?.stop();
  foreign?.close();
});

test("navigations off our origin are refused and only links open in the browser", async () => {
  const ourOrigin = probe.origin;
  // Every way a page can be made to leave: a script, a dropped file (the
  // view loads its address), a frame and a script's new window.
  await probe.run(
    "desk-0",
    `location.href = ${JSON.stringify(foreignOrigin + "/assigned")};`,
  );
  await probe.run("desk-0", `location.href = "file:///etc/hostname";`);
  await probe.run(
    "desk-0",
    `const frame = document.createElement("iframe");
     frame.src = ${JSON.stringify(foreignOrigin + "/frame")};
     document.body.append(frame);`,
  );
  await probe.run(
    "desk-0",
    `window.open(${JSON.stringify(foreignOrigin + "/window")});`,
  );
  // Links, in this window or a new one, open in the browser instead.
  for (const [path, target] of [
    ["/link", ""],
    ["/blank", "_blank"],
  ]) {
    await probe.run(
      "desk-0",
      `const link = document.createElement("a");
       link.href = ${JSON.stringify(foreignOrigin + path)};
       link.target = ${JSON.stringify(target)};
       document.body.append(link);
       link.click();`,
    );
  }

  assert.ok(
    await waitFor(() => openedAddresses().length >= 2, { tries: 200 }),
    `both links opened in the browser: ${probe.output().stderr}`,
  );
  assert.deepEqual(openedAddresses().sort(), [
    `${foreignOrigin}/blank`,
    `${foreignOrigin}/link`,
  ]);
  assert.deepEqual(foreignHits, [], "no foreign page was loaded");
  const state = await probe.run(
    "desk-0",
    `return { origin: location.origin, path: location.pathname,
              label: window.__CORVASTEL__?.label };`,
  );
  assert.deepEqual(state, {
    origin: ourOrigin,
    path: "/desk",
    label: "desk-0",
  });
});
