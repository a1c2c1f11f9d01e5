import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { statSync } from "node:fs";
import { startHost } from "./support/host.mjs";
import { request, command } from "./support/http.mjs";

let host;
before(async () => {
  host = await startHost({ env: { LANG: "C" } });
});
after(async () => {
  const { code } = await host.stop();
  assert.equal(code, 0, "SIGTERM takes the normal exit path with code 0");
});

test("the runtime file is readable by the user alone", () => {
  assert.equal(statSync(host.bridgeFile).mode & 0o777, 0o600);
  assert.match(host.bridge.token, /^[0-9a-f]{64}$/);
});

test("every request without the right token or Host is refused with 403", async (t) => {
  const port = host.bridge.port;
  const token = host.bridge.token;
  const wrong = token.replace(/^./, (c) => (c === "0" ? "1" : "0"));
  const cases = [
    ["page without token", { path: "/desk" }],
    ["page with a wrong token", { path: `/desk?token=${wrong}` }],
    [
      "asset with a wrong token header",
      { path: "/index.html", headers: { "X-Corvastel-Token": wrong } },
    ],
    [
      "page with the token but Host localhost",
      { path: `/desk?token=${token}`, headers: { Host: `localhost:${port}` } },
    ],
    [
      "page with the token but another port",
      { path: `/desk?token=${token}`, headers: { Host: "127.0.0.1:1" } },
    ],
    [
      "page with the token but a foreign Host",
      { path: `/desk?token=${token}`, headers: { Host: "corvastel.example" } },
    ],
    [
      "command with the token in the query only",
      {
        method: "POST",
        path: `/ipc/os_locale?token=${token}`,
        headers: { "X-Corvastel-Label": "desk-0" },
        body: "{}",
      },
    ],
    [
      "events without token",
      {
        path: "/events?label=desk-0",
        headers: {
          Connection: "Upgrade",
          Upgrade: "websocket",
          "Sec-WebSocket-Version": "13",
          "Sec-WebSocket-Key": "dGhlIHNhbXBsZSBub25jZQ==",
        },
      },
    ],
  ];
  for (const [name, options] of cases) {
    await t.test(name, async () => {
      const res = await request(host, options);
      assert.equal(res.status, 403);
    });
  }
});

test("commands only from windows the host made; a refused call runs nothing", async () => {
  const before = await command(host, "windows_icons_hidden");
  assert.deepEqual(before, { status: 200, value: true });
  for (const label of ["desk-99", "intruder", "", "settings"]) {
    const res = await command(
      host,
      "set_windows_icons_hidden",
      { hidden: false },
      { label },
    );
    assert.equal(res.status, 403, `label ${JSON.stringify(label)}`);
  }
  const wrongToken = await command(
    host,
    "set_windows_icons_hidden",
    { hidden: false },
    { token: "0".repeat(64) },
  );
  assert.equal(wrongToken.status, 403);
  assert.deepEqual(await command(host, "windows_icons_hidden"), {
    status: 200,
    value: true,
  });
});

test("a command from another origin is refused even with the token", async () => {
  const res = await request(host, {
    method: "POST",
    path: "/ipc/os_locale",
    headers: {
      Origin: "http://evil.example",
      "X-Corvastel-Token": host.bridge.token,
      "X-Corvastel-Label": "desk-0",
      "Content-Type": "application/json",
    },
    body: "{}",
  });
  assert.equal(res.status, 403);
});

test("an unknown command is answered with an error that names it", async () => {
  const res = await command(host, "Doc_get", { name: "settings" });
  assert.equal(res.status >= 400, true);
  assert.match(res.value, /Doc_get/);
});

test("framework operations follow the grant", async (t) => {
  const op = (path, label = "desk-0") =>
    request(host, {
      method: "POST",
      path,
      headers: {
        "X-Corvastel-Token": host.bridge.token,
        "X-Corvastel-Label": label,
        "Content-Type": "application/json",
      },
      body: JSON.stringify({ url: "file:///etc/passwd" }),
    });
  await t.test("the version is granted", async () => {
    const res = await op("/op/app/version");
    assert.equal(res.status, 200);
    assert.equal(JSON.parse(res.text), "0.1.0");
  });
  await t.test("exit is refused, restart is granted", async () => {
    assert.equal((await op("/op/process/exit")).status, 403);
    assert.notEqual((await op("/op/process/restart")).status, 403);
  });
  await t.test("the opener refuses a file address", async () => {
    const res = await op("/op/opener/open_url");
    assert.equal(res.status, 400);
    assert.match(JSON.parse(res.text), /scope/);
  });
});

test("events reach a listening page in order", async () => {
  const ws = new WebSocket(
    `ws://127.0.0.1:${host.bridge.port}/events?label=desk-0&token=${host.bridge.token}`,
  );
  const frames = [];
  await new Promise((resolve, reject) => {
    ws.addEventListener("open", resolve, { once: true });
    ws.addEventListener("error", reject, { once: true });
  });
  ws.addEventListener("message", (m) => frames.push(JSON.parse(m.data)));
  ws.send(JSON.stringify({ listen: "windows-icons-hidden" }));
  while (!frames.some((f) => f.listening === "windows-icons-hidden")) {
    await new Promise((r) => setTimeout(r, 20));
  }
  await command(host, "set_windows_icons_hidden", { hidden: false });
  await command(host, "set_windows_icons_hidden", { hidden: true });
  for (let i = 0; i < 200 && frames.filter((f) => f.event).length < 2; i++) {
    await new Promise((r) => setTimeout(r, 20));
  }
  ws.close();
  assert.deepEqual(
    frames.filter((f) => f.event).map((f) => [f.event, f.payload]),
    [
      ["windows-icons-hidden", false],
      ["windows-icons-hidden", true],
    ],
  );
});
