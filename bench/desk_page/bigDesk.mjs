// The big desktop the desk page benchmarks draw, and the in-page measuring
// functions they share: 2,000 desktop items and 20 fences (10 groups of 50
// items, 10 portals of 40 files).
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fence, prepareHome } from "../../tests/e2e/support/desk.mjs";

export const ITEMS = 2000;
export const DRAG_MS = 2000;

/** A home with the big desktop and the layout that arranges it. */
export function prepareBigDesk() {
  const names = Array.from({ length: ITEMS }, (_, i) => {
    const ext = ["txt", "pdf", "jpg", "docx", "zip", "mp3"][i % 6];
    return `item ${String(i).padStart(4, "0")}.${ext}`;
  });
  const prepared = prepareHome(names);
  const fences = [];
  for (let i = 0; i < 20; i++) {
    const at = {
      x: 110 + (i % 5) * 372,
      y: 12 + Math.floor(i / 5) * 262,
      hue: (i * 37) % 360,
    };
    if (i % 2 === 0) {
      const members = names
        .slice(i * 25, i * 25 + 50)
        .map((n) => join(prepared.desktop, n));
      fences.push(
        fence(`g${i}`, { ...at, title: `Group ${i}`, items: members }),
      );
    } else {
      const dir = join(prepared.home, `portal${i}`);
      mkdirSync(dir);
      for (let f = 0; f < 40; f++)
        writeFileSync(join(dir, `file ${f}.txt`), "x");
      fences.push(
        fence(`p${i}`, {
          ...at,
          kind: "portal",
          title: `Portal ${i}`,
          portal: { root: dir, sub: "" },
        }),
      );
    }
  }
  return { prepared, layout: { version: 1, hidden: false, loose: {}, fences } };
}

/**
 * Puts the documents into the product's store before it starts, as a user
 * who has arranged the desk (and answered the welcome card) has them.
 */
export function storeDocuments(prepared, layout) {
  const store = join(prepared.config, "se.tuvsen.corvastel");
  mkdirSync(store, { recursive: true });
  writeFileSync(join(store, "layout.json"), JSON.stringify(layout));
  writeFileSync(
    join(store, "settings.json"),
    JSON.stringify({ version: 1, welcomed: true }),
  );
}

// In the page: whether every icon in view has loaded, and the icon requests.
export function iconFigures() {
  const inView = (el) => {
    const r = el.getBoundingClientRect();
    return (
      r.bottom > 0 && r.right > 0 && r.top < innerHeight && r.left < innerWidth
    );
  };
  const all = [...document.querySelectorAll("img.icon")];
  const icons = all.filter(inView);
  // Icons over HTTP show in the resource timing; the product's own icon
  // scheme shows in none, so there each icon image that has come (loaded or
  // failed; a lazy image not yet asked for has not) counts as one request.
  const ownScheme = all[0]?.getAttribute("src")?.startsWith("cvicon:");
  return {
    done: icons.every((img) => img.complete),
    now: performance.now(),
    requests: ownScheme
      ? all.filter((img) => img.complete).length
      : performance
          .getEntriesByType("resource")
          .filter((e) => e.name.includes("/cvicon/")).length,
    tiles: [...document.querySelectorAll("[data-path]")].filter(inView).length,
  };
}

// In the page: drags the first fence by its header for `ms`, one pointer
// move per frame as browsers deliver mouse moves, and answers two figures
// per frame: `intervals`, the time between the frames painted meanwhile,
// which the display's refresh rounds up to whole refresh periods (16.7 ms
// at 60 Hz; engines that give whole milliseconds show 16 or 17), and
// `work`, the time the page takes to make each frame: from the start of the
// frame's callback, which moves the fence, until a task posted there runs,
// which is after the frame's style, layout and paint. Events are sent inside
// the page, so every engine and window gets the same input whatever its
// automation does.
export function dragInPage(ms) {
  const header = document.querySelector("[data-fence] .header");
  const start = header.getBoundingClientRect();
  const x0 = start.left + 60;
  const y0 = start.top + 17;
  const send = (type, x, y) =>
    header.dispatchEvent(
      new PointerEvent(type, {
        bubbles: true,
        button: 0,
        buttons: 1,
        pointerId: 1,
        clientX: x,
        clientY: y,
      }),
    );
  const afterPaint = new MessageChannel();
  return new Promise((resolve) => {
    const frames = [];
    const work = [];
    let began;
    let frameStart;
    afterPaint.port1.onmessage = () =>
      work.push(performance.now() - frameStart);
    const tick = (t) => {
      frameStart = performance.now();
      frames.push(t);
      began ??= t;
      const f = Math.min(1, (t - began) / ms);
      send("pointermove", x0 + 500 * f, y0 + 500 * f);
      afterPaint.port2.postMessage(null);
      if (f < 1) requestAnimationFrame(tick);
      else {
        send("pointerup", x0 + 500, y0 + 500);
        // The last frame's task runs after its paint.
        setTimeout(() => {
          afterPaint.port1.close();
          resolve({
            intervals: frames.slice(1).map((t, i) => t - frames[i]),
            work,
          });
        }, 100);
      }
    };
    send("pointerdown", x0, y0);
    requestAnimationFrame(tick);
  });
}

export function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[
    Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))
  ];
}

/** The icon and drag figures of a run, from the page's answers. */
export function iconAndDragFigures(icons, drawnAt, drag) {
  return {
    iconsLoadedMs: Math.round(icons.now - drawnAt),
    iconRequests: icons.requests,
    visibleTiles: icons.tiles,
    dragFrames: drag.intervals.length,
    dragP50Ms: +percentile(drag.intervals, 50).toFixed(1),
    dragP95Ms: +percentile(drag.intervals, 95).toFixed(1),
    dragWorkP50Ms: +percentile(drag.work, 50).toFixed(1),
    dragWorkP95Ms: +percentile(drag.work, 95).toFixed(1),
  };
}

export function median(values) {
  return percentile(values, 50);
}

/**
 * A plain CPU loop's wall time: the same loop on an idle machine and on a
 * loaded one gives the slow-down the load causes.
 */
export function cpuLoop() {
  const wall0 = performance.now();
  let x = 0;
  for (let i = 0; i < 3e8; i++) x = (x + i * 7) % 1000003;
  return { wallMs: Math.round(performance.now() - wall0), check: x };
}

/**
 * Runs `oneRun` `runs` times, printing each run's figures as a line, with
 * the CPU loop timed before and after (the machine's slow-down factor) and
 * then the medians of the figures named by `keys`.
 */
export async function runAndReport(oneRun, runs, keys) {
  console.log(JSON.stringify({ cpuLoop: "before", ...cpuLoop() }));
  const rows = [];
  for (let i = 0; i < runs; i++) {
    const row = await oneRun();
    console.log(JSON.stringify(row));
    rows.push(row);
  }
  console.log(JSON.stringify({ cpuLoop: "after", ...cpuLoop() }));
  console.log(
    JSON.stringify({
      medians: Object.fromEntries(
        keys.map((k) => [k, median(rows.map((r) => r[k]))]),
      ),
    }),
  );
}

// CPU time a process has used so far (user and system), in ms: what the
// first frame cost whatever share of the machine the process got.
export function cpuMs(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    return ((Number(fields[11]) + Number(fields[12])) * 1000) / 100;
  } catch {
    return NaN;
  }
}
