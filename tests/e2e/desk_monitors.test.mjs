// Desk windows on several monitors without hardware: Xorg with the dummy
// video driver, openbox as the window manager, monitors switched on, moved
// and taken away with xrandr while Corvastel runs, a dock whose strut makes a
// work area smaller than its monitor.
import { test } from "node:test";
import assert from "node:assert/strict";
import { startHost, waitFor } from "./support/host.mjs";
import { command } from "./support/http.mjs";
import { listen } from "./support/events.mjs";
import {
  startXorg,
  startOpenbox,
  startXClient,
  deskWindows,
  rootWindows,
  stringProperty,
  randr,
  x,
} from "./support/xserver.mjs";

// On X11 the root's origin is the top-left corner of all monitors, so a
// monitor left of the primary one is a primary monitor at x > 0.
async function twoMonitors(display) {
  await randr(display, [
    "--output",
    "DUMMY0",
    "--mode",
    "1280x1024",
    "--pos",
    "0x0",
  ]);
  await randr(display, ["--addmode", "DUMMY1", "1920x1080"]);
  await randr(display, [
    "--output",
    "DUMMY1",
    "--mode",
    "1920x1080",
    "--pos",
    "1280x0",
    "--primary",
  ]);
}

function sameBox(window, box) {
  return (
    window !== undefined &&
    window.x === box.x &&
    window.y === box.y &&
    window.width === box.width &&
    window.height === box.height
  );
}

/** Waits until the desk windows are exactly these labels at these places. */
// Windows whose ids are in `replacing` are the ones a re-creation is to
// replace: until it has run, the old windows may still stand in the right
// places (a monitor taken away leaves the others where they were).
async function expectDesks(display, expected, what, replacing = []) {
  let seen = {};
  const ok = await waitFor(
    async () => {
      seen = await deskWindows(display);
      const labels = Object.keys(seen).sort();
      return (
        labels.join() === Object.keys(expected).sort().join() &&
        labels.every((label) => sameBox(seen[label], expected[label])) &&
        labels.every((label) => !replacing.includes(seen[label].id))
      );
    },
    { tries: 150, delay: 200 },
  );
  assert.ok(ok, `${what}: ${JSON.stringify(seen)}`);
  return seen;
}

/** The desk_info answers of every desk window, by label. */
async function deskInfos(host, labels) {
  const out = {};
  for (const label of labels) {
    const { status, value } = await command(host, "desk_info", {}, { label });
    assert.equal(status, 200, `desk_info from ${label}`);
    out[label] = value;
  }
  return out;
}

// Which label each monitor got depends on the platform's order of
// monitors; each window's own desk_info names its monitor.
async function labelOf(host, labels, name) {
  const infos = await deskInfos(host, labels);
  return Object.keys(infos).find((label) => infos[label].name === name);
}

test("desk windows cover each monitor's work area and follow monitor changes", async (t) => {
  const server = await startXorg();
  if (server.skip) return t.skip(server.skip);
  const { display } = server;
  const cleanups = [() => server.stop()];
  try {
    await twoMonitors(display);
    const wm = await startOpenbox(display);
    cleanups.unshift(() => wm.stop());
    const desktop = await startXClient(display, ["desktop", "#3366cc"]);
    cleanups.unshift(() => desktop.stop());
    const host = await startHost({ env: { DISPLAY: display } });
    cleanups.unshift(() => host.stop());

    const left = { x: 0, y: 0, width: 1280, height: 1024 };
    const primary = { x: 1280, y: 0, width: 1920, height: 1080 };
    let seen = {};
    await waitFor(
      async () => Object.keys((seen = await deskWindows(display))).length === 2,
      {
        tries: 150,
        delay: 200,
      },
    );
    const leftLabel = await labelOf(host, Object.keys(seen), "DUMMY0");
    const primaryLabel = await labelOf(host, Object.keys(seen), "DUMMY1");
    assert.ok(
      leftLabel && primaryLabel,
      JSON.stringify(await deskInfos(host, Object.keys(seen))),
    );
    seen = await expectDesks(
      display,
      { [leftLabel]: left, [primaryLabel]: primary },
      "two desk windows on the monitors' work areas",
    );

    const key = "1280x1024@0,0*1.00|1920x1080@1280,0*1.00";
    const infos = await deskInfos(host, [leftLabel, primaryLabel]);
    assert.deepEqual(infos[leftLabel], {
      index: Number(leftLabel.slice(5)),
      name: "DUMMY0",
      scale: 1,
      width: 1280,
      height: 1024,
      primary: false,
      count: 2,
      setup: key,
    });
    assert.equal(infos[primaryLabel].primary, true);
    assert.equal(infos[primaryLabel].setup, key);
    assert.equal(infos[primaryLabel].index, Number(primaryLabel.slice(5)));

    // Attached: desktop type, below, transient for the other client's
    // desktop window, and still at the bottom after a raise.
    for (const label of [leftLabel, primaryLabel]) {
      const id = seen[label].id;
      const props = await x(display, "xprop", [
        "-id",
        String(id),
        "_NET_WM_WINDOW_TYPE",
        "_NET_WM_STATE",
        "WM_TRANSIENT_FOR",
      ]);
      assert.match(props, /_NET_WM_WINDOW_TYPE_DESKTOP/);
      assert.match(props, /_NET_WM_STATE_BELOW/);
      assert.match(props, /_NET_WM_STATE_SKIP_PAGER/);
      assert.match(
        props,
        new RegExp(
          `WM_TRANSIENT_FOR\\(WINDOW\\): window id # 0x${desktop.id.toString(16)}`,
        ),
      );
    }
    const app = await startXClient(display, [
      "normal",
      "100",
      "100",
      "400",
      "300",
    ]);
    cleanups.unshift(() => app.stop());
    await x(display, "xdotool", ["windowraise", String(seen[primaryLabel].id)]);
    await x(display, "xdotool", [
      "windowactivate",
      "--sync",
      String(seen[primaryLabel].id),
    ]).catch(() => {});
    const appBelowNoDesk = await waitFor(async () => {
      const stack = await rootWindows(display, "_NET_CLIENT_LIST_STACKING");
      const appAt = stack.indexOf(app.id);
      return (
        appAt >= 0 &&
        [leftLabel, primaryLabel].every((l) => {
          const at = stack.indexOf(seen[l].id);
          return at >= 0 && at < appAt;
        })
      );
    });
    assert.ok(
      appBelowNoDesk,
      "a raised desk window stays below the application window",
    );

    // The pointer: over another program's window, over a desk window, over
    // the dock that follows.
    await x(display, "xdotool", ["mousemove", "--sync", "200", "200"]);
    assert.deepEqual(await command(host, "cursor_over_foreign"), {
      status: 200,
      value: true,
    });
    await x(display, "xdotool", ["mousemove", "--sync", "2000", "500"]);
    assert.deepEqual(await command(host, "cursor_over_foreign"), {
      status: 200,
      value: false,
    });
    await app.stop();
    cleanups.shift();

    // A full-screen application makes the user busy: get_system says so and
    // the pages hear "system" once; it ends, and they hear it again.
    const events = await listen(host, "system");
    const busy = async (want) =>
      waitFor(
        async () => (await command(host, "get_system")).value.busy === want,
        {
          tries: 100,
          delay: 100,
        },
      );
    const film = await startXClient(display, ["fullscreen"]);
    cleanups.unshift(() => film.stop());
    await x(display, "xdotool", [
      "windowactivate",
      "--sync",
      String(film.id),
    ]).catch(() => {});
    assert.ok(await busy(true), "busy while a full-screen window is active");
    assert.ok(
      await waitFor(() => events.payloads().some((p) => p.busy === true), {
        tries: 100,
      }),
      "system with busy true",
    );
    await film.stop();
    cleanups.shift();
    assert.ok(await busy(false), "not busy once it has gone");
    assert.ok(
      await waitFor(() => events.payloads().length === 2, { tries: 100 }),
      JSON.stringify(events.payloads()),
    );
    assert.deepEqual(events.payloads()[1], {
      accent: null,
      light: false,
      busy: false,
      low_power: false,
    });
    events.close();

    // A dock with a strut shrinks the primary monitor's work area: new
    // windows, the same arrangement key.
    const dock = await startXClient(display, ["dock", "40"]);
    cleanups.unshift(() => dock.stop());
    seen = await expectDesks(
      display,
      { [leftLabel]: left, [primaryLabel]: { ...primary, height: 1040 } },
      "the strut makes the primary desk window shorter",
    );
    const afterStrut = await deskInfos(host, [primaryLabel]);
    assert.equal(afterStrut[primaryLabel].height, 1040);
    assert.equal(afterStrut[primaryLabel].setup, key);
    await x(display, "xdotool", ["mousemove", "--sync", "2000", "1060"]);
    assert.deepEqual(await command(host, "cursor_over_foreign"), {
      status: 200,
      value: true,
    });
    await dock.stop();
    cleanups.shift();
    const idsBefore = Object.values(
      await expectDesks(
        display,
        { [leftLabel]: left, [primaryLabel]: primary },
        "strut gone",
      ),
    ).map((w) => w.id);

    // A third monitor: three windows, all new.
    await randr(display, ["--addmode", "DUMMY2", "800x600"]);
    await randr(display, [
      "--output",
      "DUMMY2",
      "--mode",
      "800x600",
      "--pos",
      "3200x0",
    ]);
    let three = {};
    assert.ok(
      await waitFor(
        async () =>
          Object.keys((three = await deskWindows(display))).length === 3,
        {
          tries: 150,
          delay: 200,
        },
      ),
      "a third desk window",
    );
    assert.deepEqual(Object.keys(three).sort(), ["desk-0", "desk-1", "desk-2"]);
    const thirdLabel = await labelOf(host, Object.keys(three), "DUMMY2");
    three = await expectDesks(
      display,
      {
        [leftLabel]: left,
        [primaryLabel]: primary,
        [thirdLabel]: { x: 3200, y: 0, width: 800, height: 600 },
      },
      "three desk windows",
      idsBefore,
    );
    for (const w of Object.values(three))
      assert.ok(!idsBefore.includes(w.id), "made anew");
    const threeInfo = await deskInfos(host, [thirdLabel]);
    assert.equal(threeInfo[thirdLabel].count, 3);
    assert.equal(
      threeInfo[thirdLabel].setup,
      "1280x1024@0,0*1.00|1920x1080@1280,0*1.00|800x600@3200,0*1.00",
    );

    // Taken away again: the labels of the two are used again.
    await randr(display, ["--output", "DUMMY2", "--off"]);
    const two = await expectDesks(
      display,
      { [leftLabel]: left, [primaryLabel]: primary },
      "back to two desk windows",
      Object.values(three).map((w) => w.id),
    );
    for (const w of Object.values(two)) {
      assert.ok(
        !Object.values(three).some((old) => old.id === w.id),
        "made anew",
      );
    }

    // Moved: the left monitor goes to the right of the primary one.
    await randr(display, [
      "--output",
      "DUMMY1",
      "--pos",
      "0x0",
      "--output",
      "DUMMY0",
      "--pos",
      "1920x0",
    ]);
    await expectDesks(
      display,
      {
        [leftLabel]: { ...left, x: 1920 },
        [primaryLabel]: { ...primary, x: 0 },
      },
      "the moved monitors' desk windows move",
    );
    const moved = await deskInfos(host, [leftLabel]);
    assert.equal(
      moved[leftLabel].setup,
      "1280x1024@1920,0*1.00|1920x1080@0,0*1.00",
    );
  } finally {
    for (const cleanup of cleanups) await cleanup();
  }
});

test("with GDK_SCALE=2 desk windows are placed in physical pixels", async (t) => {
  const server = await startXorg();
  if (server.skip) return t.skip(server.skip);
  const { display } = server;
  const cleanups = [() => server.stop()];
  try {
    await twoMonitors(display);
    const wm = await startOpenbox(display);
    cleanups.unshift(() => wm.stop());
    const host = await startHost({ env: { DISPLAY: display, GDK_SCALE: "2" } });
    cleanups.unshift(() => host.stop());
    let seen = {};
    await waitFor(
      async () => Object.keys((seen = await deskWindows(display))).length === 2,
      {
        tries: 150,
        delay: 200,
      },
    );
    const leftLabel = await labelOf(host, Object.keys(seen), "DUMMY0");
    const primaryLabel = await labelOf(host, Object.keys(seen), "DUMMY1");
    await expectDesks(
      display,
      {
        [leftLabel]: { x: 0, y: 0, width: 1280, height: 1024 },
        [primaryLabel]: { x: 1280, y: 0, width: 1920, height: 1080 },
      },
      "physical places and sizes at scale 2",
    );
    const infos = await deskInfos(host, [leftLabel, primaryLabel]);
    assert.equal(infos[primaryLabel].scale, 2);
    assert.equal(infos[primaryLabel].width, 1920);
    assert.equal(infos[primaryLabel].height, 1080);
    assert.equal(
      infos[primaryLabel].setup,
      "1280x1024@0,0*2.00|1920x1080@1280,0*2.00",
    );
  } finally {
    for (const cleanup of cleanups) await cleanup();
  }
});
