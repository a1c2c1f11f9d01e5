import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { statSync, readFileSync } from "node:fs";
import { startHost, waitFor } from "./support/host.mjs";
import { request, command } from "./support/http.mjs";
import { exchange, head, stream } from "./support/raw.mjs";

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
    // The restart is real: the same process runs again with a new bridge.
    const before = host.bridge.token;
    const current = () => {
      try {
        return JSON.parse(readFileSync(host.bridgeFile, "utf8"));
      } catch {
        return null;
      }
    };
    assert.ok(
      await waitFor(() => current()?.token && current().token !== before),
    );
    host.bridge = current();
    host.origin = `http://127.0.0.1:${host.bridge.port}`;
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

test("a name that is not UTF-8 is answered, never fatal", async (t) => {
  for (const path of ["/ipc/%FF", "/op/%FF/x", "/op/app/%FF%FE"]) {
    await t.test(path, async () => {
      const res = await request(host, {
        method: "POST",
        path,
        headers: {
          "X-Corvastel-Token": host.bridge.token,
          "X-Corvastel-Label": "desk-0",
          "Content-Type": "application/json",
        },
        body: "{}",
      });
      assert.ok(res.status >= 400 && res.status < 500, `status ${res.status}`);
      // The stray byte reaches the page as U+FFFD inside a JSON string.
      assert.match(JSON.parse(res.text), /\uFFFD/);
    });
  }
  assert.deepEqual(await command(host, "os_locale"), {
    status: 200,
    value: "en",
  });
});

const rssKiB = (pid) =>
  Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, "utf8"))[1]);

const commandHead = (port, name, lines) =>
  head([
    `POST /ipc/${name} HTTP/1.1`,
    `Host: 127.0.0.1:${port}`,
    "Content-Type: application/json",
    ...lines,
  ]);

const chunk = (b) =>
  Buffer.concat([
    Buffer.from(`${b.length.toString(16)}\r\n`),
    b,
    Buffer.from("\r\n"),
  ]);

test("a refused request's body is never read: the connection closes on its headers", async (t) => {
  const port = host.bridge.port;
  const total = 256 << 20;
  const cases = [
    [
      "without a token, with a length",
      [`X-Corvastel-Label: desk-0`, `Content-Length: ${total}`],
      {},
    ],
    [
      "without a token, chunked",
      [`X-Corvastel-Label: desk-0`, "Transfer-Encoding: chunked"],
      { frame: chunk, end: "0\r\n\r\n" },
    ],
    [
      "with the token from a window the host did not make",
      [
        `X-Corvastel-Token: ${host.bridge.token}`,
        "X-Corvastel-Label: desk-99",
        `Content-Length: ${total}`,
      ],
      {},
    ],
  ];
  for (const [name, lines, framing] of cases) {
    await t.test(name, async () => {
      const before = rssKiB(host.child.pid);
      const res = await stream(host, commandHead(port, "os_locale", lines), {
        total,
        ...framing,
      });
      const grownMiB = (rssKiB(host.child.pid) - before) / 1024;
      assert.ok(res.closedEarly, `the bridge took all ${res.sent} bytes`);
      // A coarse bound: a buffered body would add hundreds of MiB.
      assert.ok(grownMiB < 64, `RSS grew by ${grownMiB.toFixed(1)} MiB`);
    });
  }
  assert.deepEqual(await command(host, "os_locale"), {
    status: 200,
    value: "en",
  });
});

test("command bodies are capped at 16 MiB, with or without a length", async (t) => {
  const port = host.bridge.port;
  const auth = [
    `X-Corvastel-Token: ${host.bridge.token}`,
    "X-Corvastel-Label: desk-0",
  ];
  await t.test(
    "a declared length over the cap is refused before the body comes",
    async () => {
      const res = await exchange(
        host,
        commandHead(port, "os_locale", [
          ...auth,
          `Content-Length: ${(16 << 20) + 1}`,
        ]),
      );
      assert.equal(res.status, 413);
    },
  );
  await t.test("a chunked body is cut off once it passes the cap", async () => {
    const res = await stream(
      host,
      commandHead(port, "os_locale", [...auth, "Transfer-Encoding: chunked"]),
      { total: 64 << 20, frame: chunk, end: "0\r\n\r\n" },
    );
    assert.ok(res.closedEarly, `the bridge took all ${res.sent} bytes`);
  });
  await t.test("an operation's body is capped at 1 MiB", async () => {
    const res = await exchange(
      host,
      head([
        "POST /op/app/version HTTP/1.1",
        `Host: 127.0.0.1:${port}`,
        ...auth,
        `Content-Length: ${(1 << 20) + 1}`,
      ]),
    );
    assert.equal(res.status, 413);
  });
  await t.test(
    "a command body of a megabyte (a layout document) passes",
    async () => {
      const value = {
        fences: Array.from({ length: 4000 }, (_, i) => ({
          id: `f${i}`,
          title: "x".repeat(240),
        })),
      };
      const args = { name: "layout", value };
      const body = JSON.stringify(args);
      assert.ok(body.length > 1_000_000);
      // The helper streams its body, which Node sends chunked.
      assert.deepEqual(await command(host, "os_locale", args), {
        status: 200,
        value: "en",
      });
      const res = await request(host, {
        method: "POST",
        path: "/ipc/os_locale",
        headers: {
          "X-Corvastel-Token": host.bridge.token,
          "X-Corvastel-Label": "desk-0",
          "Content-Type": "application/json",
          "Content-Length": Buffer.byteLength(body),
        },
        body,
      });
      assert.equal(res.status, 200);
    },
  );
});

const upgrade = (port, path, lines = []) =>
  head([
    `GET ${path} HTTP/1.1`,
    `Host: 127.0.0.1:${port}`,
    "Connection: Upgrade",
    "Upgrade: websocket",
    "Sec-WebSocket-Version: 13",
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==",
    ...lines,
  ]);

test("every event socket upgrade passes the Origin, label and grant checks", async (t) => {
  const { port, token } = host.bridge;
  const cookie = `Cookie: corvastel_token=${token}`;
  const cases = [
    [
      "our own origin",
      "/events?label=desk-0",
      [cookie, `Origin: ${host.origin}`],
      101,
    ],
    ["no origin (a local tool)", "/events?label=desk-0", [cookie], 101],
    [
      "another origin",
      "/events?label=desk-0",
      [cookie, "Origin: http://evil.example"],
      403,
    ],
    [
      "another port of ours",
      "/events?label=desk-0",
      [cookie, "Origin: http://127.0.0.1:1"],
      403,
    ],
    ["a path below /events, no label", "/events/x", [cookie], 403],
    [
      "a path below /events, unknown label",
      "/events/x?label=desk-99",
      [cookie],
      403,
    ],
    [
      "a longer name, another origin",
      "/eventsx?label=desk-0",
      [cookie, "Origin: http://evil.example"],
      403,
    ],
    [
      "a path below /events that passes the checks",
      "/events/x?label=desk-0",
      [cookie],
      404,
    ],
    [
      "a longer name that passes the checks",
      "/eventsx?label=desk-0",
      [cookie],
      404,
    ],
  ];
  for (const [name, path, lines, status] of cases) {
    await t.test(name, async () => {
      const res = await exchange(host, upgrade(port, path, lines));
      assert.equal(res.status, status);
    });
  }
});

test("a page may listen to a bounded number of short event names", async (t) => {
  const open = async () => {
    const ws = new WebSocket(
      `ws://127.0.0.1:${host.bridge.port}/events?label=desk-0&token=${host.bridge.token}`,
    );
    const acks = [];
    // Bounded, so that a socket the bridge keeps open fails the test.
    const closed = Promise.race([
      new Promise((resolve) =>
        ws.addEventListener("close", (e) => resolve(e.code)),
      ),
      new Promise((resolve) => setTimeout(() => resolve("still open"), 10000)),
    ]);
    await new Promise((resolve, reject) => {
      ws.addEventListener("open", resolve, { once: true });
      ws.addEventListener("error", reject, { once: true });
    });
    ws.addEventListener("message", (m) =>
      acks.push(JSON.parse(m.data).listening),
    );
    return { ws, acks, closed };
  };
  await t.test(
    "64 names are acknowledged, the 65th closes the socket",
    async () => {
      const { ws, acks, closed } = await open();
      for (let i = 0; i < 64; i++)
        ws.send(JSON.stringify({ listen: `event-${i}` }));
      ws.send(JSON.stringify({ listen: "event-0" })); // a name already held costs nothing
      assert.ok(
        await waitFor(() => acks.length === 65),
        `${acks.length} acknowledged`,
      );
      ws.send(JSON.stringify({ listen: "one-too-many" }));
      assert.equal(await closed, 1008);
      assert.equal(acks.includes("one-too-many"), false);
    },
  );
  await t.test(
    "a name of 128 bytes is acknowledged, one of 129 closes the socket",
    async () => {
      const { ws, acks, closed } = await open();
      ws.send(JSON.stringify({ listen: "e".repeat(128) }));
      assert.ok(await waitFor(() => acks.length === 1));
      ws.send(JSON.stringify({ listen: "e".repeat(129) }));
      assert.equal(await closed, 1008);
    },
  );
});

test("one Host header naming us, and no request target naming another host", async (t) => {
  const { port, token } = host.bridge;
  const get = (target, hosts) =>
    head([
      `GET ${target} HTTP/1.1`,
      ...hosts.map((h) => `Host: ${h}`),
      "Connection: close",
    ]);
  const ours = `127.0.0.1:${port}`;
  const cases = [
    ["one Host header", get(`/desk?token=${token}`, [ours]), 200],
    ["the same Host twice", get(`/desk?token=${token}`, [ours, ours]), 403],
    [
      "ours, then another",
      get(`/desk?token=${token}`, [ours, "evil.example"]),
      403,
    ],
    [
      "another, then ours",
      get(`/desk?token=${token}`, ["evil.example", ours]),
      403,
    ],
    [
      "an absolute target naming us",
      get(`http://${ours}/desk?token=${token}`, [ours]),
      200,
    ],
    [
      "an absolute target naming another host",
      get(`http://evil.example/desk?token=${token}`, [ours]),
      403,
    ],
    [
      "an absolute target naming another port",
      get(`http://127.0.0.1:1/desk?token=${token}`, [ours]),
      403,
    ],
  ];
  for (const [name, text, status] of cases) {
    await t.test(name, async () => {
      assert.equal((await exchange(host, text)).status, status);
    });
  }
});
