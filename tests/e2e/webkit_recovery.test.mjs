// A page whose web process ends unasked (a crash, or the system ending it for
// its memory) is shown again in its window, working as before.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { startProbe } from "./support/probe.mjs";
import { waitFor } from "./support/host.mjs";
import { startDeskScreen, rgb, near } from "./support/desk_screen.mjs";
import { x, X_CLIENT } from "./support/xserver.mjs";

/** The web processes that the host started and that still run. */
function webProcesses(hostPid) {
  const found = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      // "pid (comm) state ppid ...": the name may hold spaces, so read after ")".
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      const command = readFileSync(`/proc/${entry}/cmdline`, "utf8");
      if (ppid === hostPid && command.includes("WebKitWebProcess"))
        found.push(Number(entry));
    } catch {
      // The process ended while it was read.
    }
  }
  return found;
}

test("a desk page whose web process is killed comes back and answers again", async () => {
  const probe = await startProbe({ env: { LANG: "C" } });
  try {
    assert.ok(
      await probe.pageReady("desk-0", "main.desk"),
      "the desk page is shown",
    );
    const before = webProcesses(probe.child.pid);
    assert.ok(before.length > 0, "the page has a web process");
    for (const pid of before) process.kill(pid, "SIGKILL");

    assert.ok(
      await waitFor(() => {
        const now = webProcesses(probe.child.pid);
        return now.length > 0 && now.every((pid) => !before.includes(pid));
      }),
      "a new web process draws the page",
    );
    assert.ok(
      await probe.pageReady("desk-0", "main.desk"),
      "the page is shown again",
    );
    // The new page calls the host as the first one did, as its own window.
    const answer = JSON.parse(
      await probe.run(
        "desk-0",
        `return await window.webkit.messageHandlers.corvastel.postMessage(${JSON.stringify(
          JSON.stringify({ command: "desk_info", args: {} }),
        )});`,
      ),
    );
    assert.equal(answer.ok?.index, 0);
    assert.equal(probe.child.exitCode, null, "the host runs on");
  } finally {
    const { code } = await probe.stop();
    assert.equal(code, 0);
  }
});

// A page that covers its window has the view drawn over an opaque
// background. When its web process ends, the page loaded again starts
// see-through, as the first did: until it covers the window again the
// desktop shows, never that background.
test("a desk window whose page covered it shows the desktop while the page comes back", async (t) => {
  const ROOT_COLOUR = "#3366cc";
  const screen = await startDeskScreen({
    background: (display) => x(display, X_CLIENT, ["root", ROOT_COLOUR]),
  });
  if (screen.skip) return t.skip(screen.skip);
  const { probe, shoot } = screen;
  const covers = '.desk-backdrop[data-state="opaque"]';
  try {
    assert.ok(
      await probe.pageReady("desk-0", covers),
      "the page covers its window",
    );
    const before = webProcesses(probe.child.pid);
    for (const pid of before) process.kill(pid, "SIGKILL");
    // The middle of the window holds no tile: it shows the desktop picture,
    // here the root's colour, whether the page is there or not.
    const seen = [];
    const started = Date.now();
    let back = false;
    while (!back && Date.now() - started < 30_000) {
      const shot = await shoot();
      seen.push(shot.at(640, 512));
      if (!near(shot.at(640, 512), rgb(ROOT_COLOUR), 4))
        await shoot("desk-recovery-uncovered");
      // A page that is still being made may leave the question unanswered.
      back = await Promise.race([
        probe
          .run(
            "desk-0",
            `return document.querySelector(${JSON.stringify(covers)}) !== null`,
          )
          .catch(() => false),
        new Promise((resolve) => setTimeout(() => resolve(false), 2000)),
      ]);
    }
    assert.ok(back, "the page comes back and covers its window");
    assert.ok(
      webProcesses(probe.child.pid).every((pid) => !before.includes(pid)),
    );
    const wrong = seen.filter((colour) => !near(colour, rgb(ROOT_COLOUR), 4));
    assert.deepEqual(
      wrong,
      [],
      `every look at the window while the page came back showed the desktop ` +
        `(out/screenshots/desk-recovery-uncovered.png)`,
    );
  } finally {
    await screen.stop();
  }
});
