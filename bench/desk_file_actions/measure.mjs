// Big file actions of the desk page in WebKitGTK, the engine users run, on
// the real host: 2,000 desktop files dragged onto a folder tile on the same
// device, then their Undo; then 2,000 files of another folder that another
// X client put on the clipboard, pasted onto the desk after a cut (moved on
// the same device) and after a copy, each with its Undo. Each is timed from
// the release (or the key) until the page reports the outcome ("2000 items
// moved", "2000 items pasted", "Undone") and every file is where it should
// be. Also notes whether the progress notice showed.
// Prints its figures; gates nothing. After a build:
//   dbus-run-session -- node --experimental-websocket bench/desk_file_actions/measure.mjs [files]
import { existsSync, mkdirSync, readdirSync, writeFileSync } from "node:fs";
import os from "node:os";
import { join } from "node:path";
import { startHost } from "../../tests/e2e/support/host.mjs";
import { startDisplay, x } from "../../tests/e2e/support/display.mjs";
import { prepareHome, writeDoc } from "../../tests/e2e/support/desk.mjs";
import { pageUrl, startWebKit } from "../../tests/e2e/support/webkit.mjs";
import { offerFiles } from "../../tests/e2e/support/clipboard.mjs";

const FILES = Number(process.argv[2] ?? 2000);
// Small tiles take 76 × 74 px: 67 columns by 38 rows hold every tile, so
// none lies in the overflow well and the drag can start from any of them.
const W = 5120;
const H = 2880;
const TARGET = "Target";

// In the page: the host calls since `since`, by name: how many, and their ms.
function callsSince(since) {
  const by = {};
  if (!window.hostCalls) return "not seen";
  for (const c of window.hostCalls.filter((c) => c.start >= since)) {
    by[c.name] ??= { n: 0, ms: 0 };
    by[c.name].n++;
    by[c.name].ms += c.ms;
  }
  return Object.entries(by)
    .map(([name, { n, ms }]) => `${name} ${n}× ${ms.toFixed(0)} ms`)
    .join(", ");
}

// In the page: every file selected but the folder, one file dragged onto the
// folder's tile; resolves with the ms from the release until the notice of
// the outcome shows, and whether a progress notice showed meanwhile.
async function dropAll(target) {
  window.hostCalls = [];
  const fetch0 = window.fetch.bind(window);
  window.fetch = async (input, init) => {
    const url = String(input instanceof Request ? input.url : input);
    const start = performance.now();
    try {
      return await fetch0(input, init);
    } finally {
      const name = url.match(/\/ipc\/([a-z_]+)/)?.[1];
      if (name)
        window.hostCalls.push({ name, start, ms: performance.now() - start });
    }
  };
  const desk = document.querySelector("main.desk");
  const fire = (el, type, x, y, extra = {}) =>
    el.dispatchEvent(
      new PointerEvent(type, {
        bubbles: true,
        button: 0,
        buttons: type === "pointerup" ? 0 : 1,
        clientX: x,
        clientY: y,
        pointerId: 1,
        ...extra,
      }),
    );
  const centre = (el) => {
    const r = el.getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];
  };
  const settle = () => new Promise((r) => setTimeout(r, 50));
  desk.dispatchEvent(
    new KeyboardEvent("keydown", {
      key: "a",
      code: "KeyA",
      ctrlKey: true,
      bubbles: true,
    }),
  );
  await settle();
  const folder = document.querySelector(`[data-drop="folder:${target}"]`);
  fire(folder, "pointerdown", ...centre(folder), { ctrlKey: true });
  fire(desk, "pointerup", ...centre(folder), { ctrlKey: true });
  await settle();
  const selected = document.querySelectorAll(".tile.selected").length;
  const tile = document.querySelector(".tile.selected");
  const [sx, sy] = centre(tile);
  const [tx, ty] = centre(folder);
  fire(tile, "pointerdown", sx, sy);
  fire(desk, "pointermove", sx + 20, sy + 20);
  await settle();
  fire(desk, "pointermove", tx, ty);
  await settle();
  const dragging = document.querySelector(".ghost") !== null;
  let progress = false;
  const seen = new MutationObserver(() => {
    if (document.querySelector("[data-progress]")) progress = true;
  });
  seen.observe(document.body, { childList: true, subtree: true });
  const start = performance.now();
  fire(desk, "pointerup", tx, ty);
  // The notices' text is read without laying out the page, which with
  // thousands of tiles would cost more than the action measured.
  const notices = () => document.querySelector(".notices")?.textContent ?? "";
  while (!/items moved/.test(notices())) {
    await new Promise((r) => setTimeout(r, 10));
    if (performance.now() - start > 120000) break;
  }
  seen.disconnect();
  return { selected, ms: performance.now() - start, progress, start, dragging };
}

// In the page: Ctrl+`key`, timed until the notices match `outcome`.
async function pressTimed(key, outcome) {
  const desk = document.querySelector("main.desk");
  let progress = false;
  const seen = new MutationObserver(() => {
    if (document.querySelector("[data-progress]")) progress = true;
  });
  seen.observe(document.body, { childList: true, subtree: true });
  const start = performance.now();
  desk.dispatchEvent(
    new KeyboardEvent("keydown", {
      key,
      code: `Key${key.toUpperCase()}`,
      ctrlKey: true,
      bubbles: true,
    }),
  );
  const notices = () => document.querySelector(".notices")?.textContent ?? "";
  while (!new RegExp(outcome).test(notices())) {
    await new Promise((r) => setTimeout(r, 10));
    if (performance.now() - start > 120000) break;
  }
  seen.disconnect();
  return { ms: performance.now() - start, progress, start };
}

const names = Array.from(
  { length: FILES },
  (_, i) => `file-${String(i).padStart(4, "0")}.txt`,
);
const { home, desktop, env } = prepareHome([]);
for (const name of names) writeFileSync(join(desktop, name), "x");
const outsideNames = names.map((name) => `pasted-${name}`);
const outside = join(home, "Outside");
mkdirSync(outside);
for (const name of outsideNames) writeFileSync(join(outside, name), "p");
const target = join(desktop, TARGET);
mkdirSync(target);

const screen = await startDisplay({
  windowManager: true,
  size: `${W + 200}x${H + 200}`,
});
const host = await startHost({
  home,
  env: { ...env, DISPLAY: screen.display },
});
const load = () => os.loadavg()[0].toFixed(1);
try {
  // The X pointer rests outside the page's window, over the bare root at
  // the screen's top right, wherever the window manager put the window: no
  // other program's window, so the drag stays the page's.
  x(screen.display, "xdotool", ["mousemove", String(W + 195), "5"]);
  await writeDoc(host, "settings", {
    locale: "en",
    welcomed: true,
    iconSize: "small",
  });
  await writeDoc(host, "layout", {
    version: 1,
    fences: [],
    loose: { [target]: { m: 0, x: W - 200, y: H - 200 } },
    hidden: false,
  });
  const webkit = await startWebKit({
    display: screen.display,
    width: W,
    height: H,
    scriptTimeout: 300000,
  });
  try {
    await webkit.browser.goto(pageUrl(host, "/desk", "desk-0"));
    const shown = await webkit.browser.waitFor(
      (n) => document.querySelectorAll("main.desk [data-path]").length >= n,
      [FILES + 1],
      { tries: 1200 },
    );
    if (!shown) throw new Error("the desk did not draw its tiles");
    // The desk settles (its icons come) before anything is timed.
    await webkit.browser.evaluate(
      () => new Promise((r) => setTimeout(r, 10000)),
    );

    const drop = await webkit.browser.evaluate(dropAll, target);
    const inFolder = readdirSync(target).length;
    console.log(
      `${drop.dragging ? "" : "(no drag) "}${drop.selected} files dropped on a folder on the same device (load average ${load()}): ` +
        `${drop.ms.toFixed(0)} ms until the notice; ${inFolder} in the folder; ` +
        `progress ${drop.progress ? "shown" : "not shown"}; host calls: ` +
        (await webkit.browser.evaluate(callsSince, drop.start)),
    );
    await webkit.browser.evaluate(
      () => new Promise((r) => setTimeout(r, 1000)),
    );
    const back = await webkit.browser.evaluate(pressTimed, "z", "Undone");
    const restored = names.filter((name) =>
      existsSync(join(desktop, name)),
    ).length;
    console.log(
      `their Undo (load average ${load()}): ${back.ms.toFixed(0)} ms until "Undone"; ` +
        `${restored} back on the desktop; progress ${back.progress ? "shown" : "not shown"}; ` +
        `host calls: ${await webkit.browser.evaluate(callsSince, back.start)}`,
    );

    // A paste of the outside folder's files, after a cut and after a copy.
    for (const cut of [true, false]) {
      const owner = offerFiles(
        screen.display,
        outsideNames.map((n) => join(outside, n)),
        { cut },
      );
      try {
        // The notices of the step before have gone.
        await webkit.browser.evaluate(
          () => new Promise((r) => setTimeout(r, 4000)),
        );
        const paste = await webkit.browser.evaluate(
          pressTimed,
          "v",
          `${FILES} items pasted`,
        );
        const onDesk = outsideNames.filter((n) =>
          existsSync(join(desktop, n)),
        ).length;
        const left = outsideNames.filter((n) =>
          existsSync(join(outside, n)),
        ).length;
        console.log(
          `${FILES} files pasted after a ${cut ? "cut" : "copy"} (load average ${load()}): ` +
            `${paste.ms.toFixed(0)} ms until the notice; ${onDesk} on the desktop, ${left} left in their folder; ` +
            `progress ${paste.progress ? "shown" : "not shown"}; host calls: ` +
            (await webkit.browser.evaluate(callsSince, paste.start)),
        );
        await webkit.browser.evaluate(
          () => new Promise((r) => setTimeout(r, 4000)),
        );
        const undone = await webkit.browser.evaluate(pressTimed, "z", "Undone");
        console.log(
          `its Undo (load average ${load()}): ${undone.ms.toFixed(0)} ms until "Undone"; ` +
            `${outsideNames.filter((n) => existsSync(join(desktop, n))).length} left on the desktop, ` +
            `${outsideNames.filter((n) => existsSync(join(outside, n))).length} in their folder; ` +
            `progress ${undone.progress ? "shown" : "not shown"}; ` +
            `host calls: ${await webkit.browser.evaluate(callsSince, undone.start)}`,
        );
      } finally {
        owner.kill();
      }
    }
  } finally {
    await webkit.stop();
  }
} finally {
  await host.stop();
  await screen.stop();
}
