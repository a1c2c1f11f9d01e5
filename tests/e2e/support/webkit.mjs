// WebKitGTK, the engine users run, driven over W3C WebDriver: Debian's
// WebKitWebDriver with WebKitGTK's own MiniBrowser as the browser, spoken to
// with plain HTTP from node. A session opens pages, runs script in them,
// moves the pointer and takes screenshots.
import { spawn, execFileSync } from "node:child_process";
import { createServer } from "node:net";
import { writeFileSync } from "node:fs";
import { join } from "node:path";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** WebDriver's values of the keys that have no character. */
export const KEY = {
  control: "\uE009",
  escape: "\uE00C",
  enter: "\uE007",
  f2: "\uE032",
  shift: "\uE008",
  tab: "\uE004",
};

/** Where Debian puts WebKitGTK's MiniBrowser. */
export function miniBrowser() {
  const files = execFileSync("dpkg", ["-L", "libwebkit2gtk-4.1-0"], {
    encoding: "utf8",
  });
  const found = files.split("\n").find((f) => f.endsWith("/MiniBrowser"));
  if (!found) throw new Error("MiniBrowser is not installed");
  return found;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function call(base, method, path, body) {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: body === undefined ? {} : { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = await response.json();
  if (!response.ok) {
    const { error, message } = reply.value ?? {};
    throw new Error(`WebDriver ${method} ${path}: ${error} ${message}`);
  }
  return reply.value;
}

/**
 * Starts WebKitWebDriver on `display` and opens a MiniBrowser session in it.
 * The page's viewport is `width` × `height` CSS pixels where the window
 * manager allows. Script run in the page may take `scriptTimeout` ms.
 */
export async function startWebKit({
  display = process.env.DISPLAY,
  width = 1280,
  height = 720,
  scriptTimeout = 30000,
} = {}) {
  const port = await freePort();
  // A process group of its own: the browser that the driver starts inherits
  // the driver's standard error, and one that outlives the driver (a session
  // that did not end cleanly) would hold that pipe, and so this test file's
  // process, open for good. Stopping ends the whole group.
  const driver = spawn("WebKitWebDriver", [`--port=${port}`], {
    env: { ...process.env, DISPLAY: display },
    stdio: ["ignore", "ignore", "pipe"],
    detached: true,
  });
  const endGroup = () => {
    try {
      process.kill(-driver.pid, "SIGKILL");
    } catch {
      // The group has gone already.
    }
    driver.stderr.destroy();
  };
  let stderr = "";
  driver.stderr.on("data", (d) => (stderr += d));
  const exited = new Promise((resolve) => driver.on("exit", resolve));
  const base = `http://127.0.0.1:${port}`;
  let ready = false;
  for (let i = 0; i < 200 && !ready && driver.exitCode === null; i++) {
    try {
      ready = (await call(base, "GET", "/status")).ready !== undefined;
    } catch {
      await sleep(50);
    }
  }
  if (!ready) {
    endGroup();
    throw new Error(`WebKitWebDriver did not start: ${stderr}`);
  }
  const session = await call(base, "POST", "/session", {
    capabilities: {
      alwaysMatch: {
        "webkitgtk:browserOptions": {
          binary: miniBrowser(),
          args: ["--automation"],
        },
      },
    },
  });
  const s = `/session/${session.sessionId}`;
  await call(base, "POST", `${s}/timeouts`, { script: scriptTimeout });
  // The window's frame takes some of its height: grow it by that much.
  await call(base, "POST", `${s}/window/rect`, { width, height }).catch(
    () => {},
  );
  await call(base, "POST", `${s}/url`, { url: "about:blank" });
  const inner = await call(base, "POST", `${s}/execute/sync`, {
    script: "return [innerWidth, innerHeight];",
    args: [],
  });
  if (inner[1] !== height || inner[0] !== width) {
    await call(base, "POST", `${s}/window/rect`, {
      width: width + (width - inner[0]),
      height: height + (height - inner[1]),
    }).catch(() => {});
  }

  const at = ({ x, y }) => ({
    type: "pointerMove",
    duration: 0,
    origin: "viewport",
    x,
    y,
  });
  const pointer = (actions) =>
    call(base, "POST", `${s}/actions`, {
      actions: [
        {
          type: "pointer",
          id: "mouse",
          parameters: { pointerType: "mouse" },
          actions,
        },
      ],
    });

  const keys = (actions) =>
    call(base, "POST", `${s}/actions`, {
      actions: [{ type: "key", id: "keyboard", actions }],
    });

  const browser = {
    /** Opens an address in the session's window. */
    goto: (url) => call(base, "POST", `${s}/url`, { url }),
    /**
     * Runs `fn` (a function) in the page with `args`; a promise it returns is
     * awaited. Answers its JSON value.
     */
    evaluate: (fn, ...args) =>
      call(base, "POST", `${s}/execute/async`, {
        script: `const done = arguments[arguments.length - 1];
          Promise.resolve((${fn.toString()}).apply(null, Array.from(arguments).slice(0, -1)))
            .then((v) => done({ ok: v === undefined ? null : v }), (e) => done({ error: String(e) }));`,
        args,
      }).then((r) => {
        if (r && "error" in r) throw new Error(r.error);
        return r?.ok;
      }),
    /** Polls `fn` in the page until it answers true; false when the bound runs out. */
    async waitFor(fn, args = [], { tries = 300, delay = 50 } = {}) {
      for (let i = 0; i < tries; i++) {
        if (await browser.evaluate(fn, ...args).catch(() => false)) return true;
        await sleep(delay);
      }
      return false;
    },
    /**
     * Presses the keys together (WebDriver key values, such as KEY.control
     * and " "), releasing them in the reverse order.
     */
    press: (...values) =>
      keys([
        ...values.map((value) => ({ type: "keyDown", value })),
        ...values.reverse().map((value) => ({ type: "keyUp", value })),
      ]),
    /** Types the text a character at a time into what has the focus. */
    type: (text) =>
      keys(
        [...text].flatMap((value) => [
          { type: "keyDown", value },
          { type: "keyUp", value },
        ]),
      ),
    /** Moves the pointer to a point of the viewport. */
    move: (to) => pointer([at(to)]),
    /**
     * Clicks the primary button at a point of the viewport. (The engine's
     * automation loses the release of the secondary button and then counts
     * it as held, so right clicks are best made in the page.)
     */
    click: (to) =>
      pointer([
        at(to),
        { type: "pointerDown", button: 0 },
        { type: "pointerUp", button: 0 },
      ]),
    /** Presses the primary button at `from`, moves in `steps` to `to` and releases. */
    drag: (from, to, steps = 10) => {
      const moves = [];
      for (let i = 1; i <= steps; i++) {
        moves.push({
          ...at({
            x: Math.round(from.x + ((to.x - from.x) * i) / steps),
            y: Math.round(from.y + ((to.y - from.y) * i) / steps),
          }),
          duration: 16,
        });
      }
      return pointer([
        at(from),
        { type: "pointerDown", button: 0 },
        ...moves,
        { type: "pointerUp", button: 0 },
      ]);
    },
    /** Saves a PNG of the page's viewport. */
    async screenshot(path) {
      const data = await call(base, "GET", `${s}/screenshot`);
      writeFileSync(path, Buffer.from(data, "base64"));
    },
  };

  return {
    browser,
    async stop() {
      await call(base, "DELETE", s).catch(() => {});
      if (driver.exitCode === null) driver.kill("SIGTERM");
      await exited;
      endGroup();
    },
  };
}

/** The address of a route of the host as window `label`, as the tests open it. */
export function pageUrl(host, route, label) {
  const query = new URLSearchParams({ label, token: host.bridge.token });
  return `${host.origin}${route}?${query}`;
}

/**
 * Screenshots of the same page in WebKitGTK (`wk`, a session's browser) and
 * Chromium (`page`), saved in `dir` as name-webkit.png and name-chromium.png
 * and side by side as name-engines.png.
 */
export async function engineShots(wk, page, dir, name) {
  const wkShot = join(dir, `${name}-webkit.png`);
  const crShot = join(dir, `${name}-chromium.png`);
  await wk.screenshot(wkShot);
  await page.screenshot({ path: crShot });
  execFileSync("convert", [
    wkShot,
    crShot,
    "+append",
    join(dir, `${name}-engines.png`),
  ]);
}
