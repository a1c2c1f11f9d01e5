// Memory of the product with one, two and four monitors in one run: the PSS
// of the host and of every process below it (WebKit's web and network
// processes), on Xorg with the dummy driver. Prints a table; gates nothing.
//   node bench/desk_memory/measure.mjs
import { nameOf, pssKiB, tree } from "./pss.mjs";
import {
  PRODUCT_EXE,
  startHost,
  waitFor,
} from "../../tests/e2e/support/host.mjs";
import {
  startXorg,
  startOpenbox,
  randr,
  deskWindows,
} from "../../tests/e2e/support/xserver.mjs";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function report(monitors, root) {
  const rows = tree(root).map((pid) => ({
    pid,
    name: nameOf(pid),
    pss: pssKiB(pid),
  }));
  const total = rows.reduce((sum, r) => sum + r.pss, 0);
  const parts = rows
    .map((r) => `${r.name} ${(r.pss / 1024).toFixed(1)}`)
    .join(", ");
  console.log(
    `${monitors} monitor(s): ${(total / 1024).toFixed(1)} MB PSS (${parts})`,
  );
}

const server = await startXorg();
if (server.skip) {
  console.log(server.skip);
  process.exit(0);
}
const { display } = server;
const outputs = [
  ["DUMMY0", "1920x1080", "0x0"],
  ["DUMMY1", "1920x1080", "1920x0"],
  ["DUMMY2", "1280x1024", "3840x0"],
  ["DUMMY3", "1280x1024", "5120x0"],
];
async function enable(count) {
  for (const [name, mode, pos] of outputs.slice(0, count)) {
    if (name !== "DUMMY0")
      await randr(display, ["--addmode", name, mode]).catch(() => {});
    await randr(display, ["--output", name, "--mode", mode, "--pos", pos]);
  }
}
await enable(1);
const wm = await startOpenbox(display);
const host = await startHost({
  exe: PRODUCT_EXE,
  env: { DISPLAY: display, LANG: "C" },
});
try {
  for (const count of [1, 2, 4]) {
    await enable(count);
    await waitFor(
      async () => Object.keys(await deskWindows(display)).length === count,
      {
        tries: 150,
        delay: 200,
      },
    );
    await sleep(10000); // the pages load and settle
    report(count, host.child.pid);
  }
} finally {
  await host.stop();
  await wm.stop();
  await server.stop();
}
