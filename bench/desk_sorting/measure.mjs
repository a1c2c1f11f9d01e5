// Times the desk's automatic sorting of 2,000 desktop items and the new-file
// rules over 500 new files against 20 rule fences, on the page's own code in
// Chromium and, under a display, in WebKitGTK. Target: under 50 ms each.
//
//   xvfb-run -a node bench/desk_sorting/measure.mjs
import { runInEngines } from "../support/inEngines.mjs";

const STEPS = [
  ["autoSort", "autoSort of 2,000 items", "fences"],
  ["sortNewFiles", "sortNewFiles of 500 files against 20 rules", "placed"],
];

await runInEngines({
  entry: "src/desk/testing/benchSorting.ts",
  name: "deskSortingBench",
  call: "deskSortingBench.run(30)",
  page: "src/desk/testing/harness.html",
  show: (engine, result) => {
    for (const [step, what, unit] of STEPS) {
      const r = result[step];
      console.log(
        `${engine}: ${what}: ${r.mean.toFixed(1)} ms on average, 95th percentile ${r.p95.toFixed(1)} ms (${r.placed} ${unit})`,
      );
    }
  },
});
