// The desk page with a layout of far more fences than a person makes (as a
// planted file or a fault could leave it): from the page's start until its
// first full frame, against the same desktop with 20 fences, in Chromium
// against the end-to-end build. Target: the desk shows within 3 s.
//
//   xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- \
//     node --experimental-websocket bench/desk_page/fence_flood.mjs [fences]
import { join } from "node:path";
import { launchChromium, openPage } from "../../tests/e2e/support/browser.mjs";
import { fence, prepareHome } from "../../tests/e2e/support/desk.mjs";
import { removeHome, startHost } from "../../tests/e2e/support/host.mjs";
import { storeDocuments } from "./bigDesk.mjs";

const FLOOD = Number(process.argv[2] ?? 10_000);
const FILES = Array.from({ length: 30 }, (_, i) => `file ${i}.txt`);

// Half the fences overlap in the window, half lie beyond it; every group
// fence holds one desktop file.
function layoutOf(count, desktop) {
  const fences = Array.from({ length: count }, (_, i) =>
    fence(`f${i}`, {
      x: i % 2 === 0 ? 200 + ((i * 37) % 900) : 3000 + i,
      y: (i * 53) % 550,
      w: 200,
      h: 150,
      items: [join(desktop, FILES[i % FILES.length])],
    }),
  );
  return { version: 1, hidden: false, loose: {}, fences };
}

async function firstFrame(browser, count) {
  const prepared = prepareHome(FILES);
  storeDocuments(prepared, layoutOf(count, prepared.desktop));
  const host = await startHost({ home: prepared.home, env: prepared.env });
  try {
    const page = await openPage(browser, host, "/desk", "desk-0", (p) =>
      p.setViewportSize({ width: 1280, height: 720 }),
    );
    await page.waitForFunction(
      () => performance.getEntriesByName("desk-drawn").length > 0,
      null,
      { timeout: 300_000 },
    );
    return page.evaluate(() => ({
      drawn: Math.round(
        performance.getEntriesByName("desk-drawn")[0].startTime,
      ),
      fences: document.querySelectorAll("[data-fence]").length,
    }));
  } finally {
    await host.stop();
    removeHome(prepared.home);
  }
}

const browser = await launchChromium();
try {
  for (const count of [20, FLOOD]) {
    const { drawn, fences } = await firstFrame(browser, count);
    console.log(
      `${count} fences: first full frame ${drawn} ms after the page's start, ${fences} fences built`,
    );
  }
} finally {
  await browser.close();
}
