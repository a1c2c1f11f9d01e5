// The loopback port under a flood of connections, with the host limited to
// 256 descriptors: another local user holding idle connections can keep no
// more than a few, idle connections without the token are closed, no flood
// takes the host's last descriptors (GLib ends a process that finds none),
// and the bridge answers again once the flood has gone. A desktop listing
// made meanwhile answers the whole desktop or fails; it never answers an
// empty one.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import http from "node:http";
import { spawn } from "node:child_process";
import { once } from "node:events";
import { E2E_EXE, startHost, waitFor } from "./support/host.mjs";
import { prepareHome } from "./support/desk.mjs";

const DESCRIPTORS = 256;
const FLOOD = 300;
// The unprivileged user "nobody", another user than the host's.
const OTHER_USER = 65534;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Opens `count` connections to the port and keeps those the host keeps;
// prints how many are open, twice a second, as JSON lines.
const FLOODER = `
const net = require("node:net");
const [port, count] = process.argv.slice(1).map(Number);
let open = 0;
const sockets = [];
for (let i = 0; i < count; i++) {
  const socket = net.connect(port, "127.0.0.1");
  let connected = false;
  socket.on("connect", () => { connected = true; open++; });
  socket.on("close", () => { if (connected) open--; });
  socket.on("error", () => {});
  sockets.push(socket);
}
setInterval(() => console.log(JSON.stringify({ open })), 500);
`;

// A flood from `user` (this process's own when absent); its reports in order.
function flood(port, count, user) {
  const argv = [process.execPath, "-e", FLOODER, String(port), String(count)];
  const child =
    user === undefined
      ? spawn(argv[0], argv.slice(1), { stdio: ["ignore", "pipe", "inherit"] })
      : spawn(
          "setpriv",
          [`--reuid=${user}`, `--regid=${user}`, "--clear-groups", ...argv],
          { stdio: ["ignore", "pipe", "inherit"] },
        );
  const reports = [];
  let text = "";
  child.stdout.on("data", (d) => {
    text += d;
    let end;
    while ((end = text.indexOf("\n")) >= 0) {
      reports.push(JSON.parse(text.slice(0, end)));
      text = text.slice(end + 1);
    }
  });
  return {
    reports,
    latest: () => reports.at(-1)?.open,
    async stop() {
      child.kill("SIGKILL");
      if (child.exitCode === null && child.signalCode === null)
        await once(child, "exit");
    },
  };
}

// A command over a connection of its own, or "no answer" when none comes
// within the time (the bridge no longer accepts).
function command(host, name, args = {}, agent) {
  return new Promise((resolve) => {
    const req = http.request(
      {
        host: "127.0.0.1",
        port: host.bridge.port,
        method: "POST",
        path: `/ipc/${name}`,
        agent: agent ?? false,
        timeout: 8000,
        headers: {
          Host: `127.0.0.1:${host.bridge.port}`,
          "Content-Type": "application/json",
          "X-Corvastel-Token": host.bridge.token,
          "X-Corvastel-Label": "desk-0",
        },
      },
      (res) => {
        let text = "";
        res.setEncoding("utf8");
        res.on("data", (d) => (text += d));
        res.on("end", () =>
          resolve({
            status: res.statusCode,
            value: JSON.parse(text),
            reused: req.reusedSocket,
          }),
        );
      },
    );
    req.on("timeout", () => req.destroy(new Error("no answer")));
    req.on("error", (error) =>
      resolve({ status: 0, value: error.message, reused: req.reusedSocket }),
    );
    req.end(JSON.stringify(args));
  });
}

const DESKTOP_FILES = ["a.txt", "b.txt", "c.txt"];

let prepared;
let host;
before(async () => {
  prepared = prepareHome(DESKTOP_FILES);
  host = await startHost({
    exe: "prlimit",
    args: [`--nofile=${DESCRIPTORS}:${DESCRIPTORS}`, E2E_EXE],
    home: prepared.home,
    env: prepared.env,
  });
  // A window the commands may come from.
  assert.ok(
    await waitFor(
      async () => (await command(host, "os_locale")).status === 200,
    ),
  );
});
after(async () => {
  await host?.stop();
});

test("another user's idle connections are capped and closed; the bridge keeps answering", async (t) => {
  if (process.getuid() !== 0)
    return t.skip("switching to another user needs root");
  const other = flood(host.bridge.port, FLOOD, OTHER_USER);
  try {
    // Only a few of its connections stay.
    assert.ok(
      await waitFor(() => other.latest() <= 8, { tries: 40, delay: 100 }),
      `the other user holds ${other.latest()}`,
    );
    const listed = await command(host, "list_desktop");
    assert.equal(listed.status, 200, JSON.stringify(listed.value));
    assert.deepEqual(
      listed.value
        .filter((e) => !e.virt)
        .map((e) => e.name)
        .sort(),
      DESKTOP_FILES,
    );
    // Those it kept without ever showing the token are closed soon.
    assert.ok(
      await waitFor(() => other.latest() === 0, { tries: 100, delay: 100 }),
      `the other user still holds ${other.latest()}`,
    );
  } finally {
    await other.stop();
  }
  assert.equal((await command(host, "os_locale")).status, 200);
});

test("a flood of the host's own user leaves it descriptors; a listing meanwhile is whole or fails", async () => {
  // A connection that has shown the token before the flood, kept open.
  const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
  assert.equal((await command(host, "os_locale", {}, agent)).status, 200);
  // The user the host runs as is not capped: its flood takes every
  // descriptor the bridge may give out.
  const own = flood(host.bridge.port, FLOOD);
  try {
    assert.ok(await waitFor(() => own.reports.length >= 2, { delay: 100 }));
    const listed = await command(host, "list_desktop", {}, agent);
    // The page's connection is still the host's: a host that ran out of
    // descriptors and ended shows as the agent's new connection refused.
    assert.ok(listed.reused, `a new connection: ${JSON.stringify(listed)}`);
    if (listed.status === 200)
      assert.equal(
        listed.value.filter((e) => !e.virt).length,
        DESKTOP_FILES.length,
        "a listing that answers holds the whole desktop",
      );
    else assert.match(String(listed.value), /os error 24\)$/);
  } finally {
    await own.stop();
    agent.destroy();
  }
  // Everything was let go before the host closed any of it for idling; the
  // host is still there and answers.
  await sleep(300);
  const after = await command(host, "list_desktop");
  assert.equal(after.status, 200, JSON.stringify(after.value));
  assert.equal(after.value.filter((e) => !e.virt).length, DESKTOP_FILES.length);
});
