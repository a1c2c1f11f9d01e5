// Commands and framework operations over the WebKitGTK web view's message
// channel, in the product's windows (probe build: the product plus a
// test-only hook that runs script in a page).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startProbe } from "./support/probe.mjs";
import { waitFor } from "./support/host.mjs";
import { startXorg, randr } from "./support/xserver.mjs";

let probe;
before(async () => {
  probe = await startProbe({ env: { LANG: "sv_SE.UTF-8" } });
  assert.ok(
    await probe.pageReady("desk-0", "main.desk"),
    `the desk page loads: ${probe.output().stderr}`,
  );
});
after(async () => {
  const { code } = await probe.stop();
  assert.equal(code, 0);
});

// Sends one message the way the page library does and gives the reply,
// which the host sends as its JSON text.
const call = async (message) =>
  JSON.parse(
    await probe.run(
      "desk-0",
      `return await window.webkit.messageHandlers.corvastel.postMessage(${JSON.stringify(
        typeof message === "string" ? message : JSON.stringify(message),
      )});`,
    ),
  );

test("the desk page's own start-up call goes over the channel, not HTTP", async () => {
  assert.ok(
    await waitFor(
      () =>
        probe.run("desk-0", `return document.documentElement.lang === "sv";`),
      { tries: 120, delay: 250 },
    ),
    "os_locale answered the page",
  );
  const fetched = await probe.run(
    "desk-0",
    `return performance.getEntriesByType("resource").map((e) => e.name).filter((n) => n.includes("/ipc/") || n.includes("/op/"));`,
  );
  assert.deepEqual(fetched, []);
});

test("commands and operations answer over the channel", async () => {
  const cases = [
    ["a command's result", { command: "os_locale", args: {} }, { ok: "sv" }],
    [
      "a command answered from another thread",
      { command: "open_settings" },
      { ok: null },
    ],
    [
      "an unknown command's bare error",
      { command: "Doc_get", args: { name: "settings" } },
      { error: "command Doc_get not found" },
    ],
    ["an operation's result", { operation: "app:version" }, { ok: "0.1.0" }],
  ];
  for (const [name, message, expected] of cases) {
    assert.deepEqual(await call(message), expected, name);
  }
});

test("a reply's text reaches the page exactly, whatever characters it holds", async () => {
  const value = {
    text: 'quotes " and \\ backslashes, \u2028 \u2029 separators, \u0000 nul, tab\t, 😀, 名前',
    nested: [1.5, null, true, { 'key with "': ["", "\n"] }],
    big: "x".repeat(200_000),
  };
  // The probe's own script channel stalls on a raw paragraph separator, and
  // its line reader would end a line at one: the script goes to the page in
  // ASCII, and the page compares what came back.
  const ascii = JSON.stringify(value).replace(
    /[\u007f-\uffff]/g,
    (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, "0")}`,
  );
  const result = await probe.run(
    "desk-0",
    `const channel = window.webkit.messageHandlers.corvastel;
     const ask = async (command, args) =>
       JSON.parse(await channel.postMessage(JSON.stringify({ command, args })));
     const value = ${ascii};
     const set = await ask("doc_set", { name: "game-channel-text", value, broadcast: false });
     const back = await ask("doc_get", { name: "game-channel-text" });
     return {
       set,
       same: back.ok.text === value.text && back.ok.big === value.big &&
         JSON.stringify(back.ok.nested) === JSON.stringify(value.nested),
     };`,
  );
  assert.deepEqual(result, { set: { ok: true }, same: true });
});

test("argument errors and the opener's scope come back as bare texts", async () => {
  const typed = await call({
    command: "set_windows_icons_hidden",
    args: { hidden: "false" },
  });
  assert.equal(typeof typed.error, "string");
  assert.match(typed.error, /hidden/);
  const opener = await call({
    operation: "opener:open_url",
    args: { url: "file:///etc/passwd" },
  });
  assert.match(opener.error, /scope/);
});

test("the calling window is the web view's; a page cannot claim another", async () => {
  const refused = await call({
    operation: "process:exit",
    label: "settings",
    args: {},
  });
  assert.equal(
    refused.error,
    "operation process:exit is not allowed for window desk-0",
  );
});

test("a message that is not the host's form is answered with an error", async () => {
  for (const message of ["not json", "[]", JSON.stringify({ args: {} })]) {
    const reply = await call(message);
    assert.equal(typeof reply.error, "string", message);
  }
});

test("desk windows that share one web process each call as themselves", async (t) => {
  const xorg = await startXorg();
  if (xorg.skip) return t.skip(xorg.skip);
  let twin;
  try {
    await randr(xorg.display, ["--output", "DUMMY0", "--mode", "1280x1024"]);
    await randr(xorg.display, ["--addmode", "DUMMY1", "1024x768"]);
    await randr(xorg.display, [
      "--output",
      "DUMMY1",
      "--mode",
      "1024x768",
      "--pos",
      "1280x0",
    ]);
    twin = await startProbe({ env: { DISPLAY: xorg.display, LANG: "C" } });
    for (const label of ["desk-0", "desk-1"]) {
      assert.ok(
        await twin.pageReady(label, "main.desk"),
        `${label} loads: ${twin.output().stderr}`,
      );
      const reply = JSON.parse(
        await twin.run(
          label,
          `return await window.webkit.messageHandlers.corvastel.postMessage(
             JSON.stringify({ operation: "process:exit", label: "settings", args: {} }));`,
        ),
      );
      assert.equal(
        reply.error,
        `operation process:exit is not allowed for window ${label}`,
      );
    }
  } finally {
    await twin?.stop();
    await xorg.stop();
  }
});
