// Times the sorting rules' name patterns on the inputs that once froze the
// desk: several stars against names that nearly match. Prints the median time
// per name and exits with 1 when a case takes longer than its budget.
//
//   node bench/name_patterns/measure.mjs
import { PAGES as root, loadVite } from "../support/pagesVite.mjs";

const { runnerImport } = await loadVite();
const { module: rules } = await runnerImport(`${root}/src/shared/rules.ts`, {
  root,
  configFile: false,
  logLevel: "error",
});

// Each match must answer well inside one frame of the desk.
const BUDGET_MS = 1;

const longName = "Skannat dokument från kontoret ".repeat(7).slice(0, 199) + ".pdx";
const ordinaryNames = Array.from(
  { length: 20 },
  (_, i) => `Skärmbild 2024-05-${String(i + 1).padStart(2, "0")} kl. 10.22.13 (kopia).png`,
);
const cases = [
  ["*****.pdf, one 203-character name", "*****.pdf", [longName]],
  ["******.pdf, 20 ordinary names", "******.pdf", ordinaryNames],
  ["20 stars, one 4096-character name", "*a".repeat(20) + "*b", ["a".repeat(4096)]],
  ["?*?*?*?*?*?*?*?*x, one 4096-character name", "?*".repeat(8) + "x", ["y".repeat(4096)]],
];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

let failed = false;
for (const [label, pattern, names] of cases) {
  const times = [];
  for (let round = 0; round < 50; round++) {
    const start = performance.now();
    const regex = rules.patternRegex(pattern);
    for (const name of names) regex.test(name);
    times.push((performance.now() - start) / names.length);
  }
  const perName = median(times);
  const verdict = perName <= BUDGET_MS ? "ok" : "OVER BUDGET";
  if (perName > BUDGET_MS) failed = true;
  console.log(`${label}: ${(perName * 1000).toFixed(1)} µs per name (${verdict})`);
}
process.exit(failed ? 1 : 0);
