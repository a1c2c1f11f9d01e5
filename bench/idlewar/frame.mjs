// Times one frame of the idle war's renderer (a boss fight on wave 50, the
// expanded scene's size) in Chromium and, under a display, in WebKitGTK.
// Target: under 4 ms.
//
//   xvfb-run -a node bench/idlewar/frame.mjs
import { runInEngines } from "../support/inEngines.mjs";

await runInEngines({
  entry: "src/games/idlewar/benchFrame.ts",
  name: "idleWarBench",
  call: "idleWarBench.run(1100, 360, 1, 600)",
  page: "src/games/idlewar/harness.html",
  show: (engine, r) =>
    console.log(
      `${engine}: one frame ${r.mean.toFixed(2)} ms on average, 95th percentile ${r.p95.toFixed(2)} ms`,
    ),
});
