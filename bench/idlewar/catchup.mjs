// Times the idle war's catch-up of a 12-hour absence with the hero on wave 50,
// and reports the steps it took. Target: under 200 ms.
//
//   node bench/idlewar/catchup.mjs
import { PAGES as root, loadVite } from "../support/pagesVite.mjs";

const { runnerImport } = await loadVite();
const load = async (path) =>
  (
    await runnerImport(`${root}/src/games/idlewar/${path}`, {
      root,
      configFile: false,
      logLevel: "error",
    })
  ).module;
const { IdleWarGame } = await load("game.ts");
const { newIdleWarSave } = await load("save.ts");
const { catchUp } = await load("catchUp.ts");
const { makeItem } = await load("items.ts");

// A hero that holds its own around wave 50: upgraded, levelled and geared.
function heroOnWave50(seed) {
  const item = (id, slot, stats) => makeItem({ id, slot, base: 0, rarity: 2, wave: 50, ...stats });
  const save = {
    ...newIdleWarSave(seed, 0),
    wave: 50,
    maxWave: 50,
    level: 60,
    upgrades: [70, 70, 20, 20, 10, 5],
    equipped: [
      item(1, 0, { dmg: 180, aspd: 0.1 }),
      item(2, 1, { hp: 1500, red: 0.08 }),
      item(3, 2, { crit: 0.06, critDmg: 0.5, gold: 0.4 }),
    ],
    nextItemId: 4,
  };
  return new IdleWarGame(save);
}

// Wall time and the process's own CPU time (the machine may be shared).
const runs = [];
const cpu = [];
let rounds = 0;
let report;
for (let i = 0; i < 7; i++) {
  const game = heroOnWave50(i + 1);
  let ticks = 0;
  const tick = game.tick.bind(game);
  game.tick = (dt) => {
    ticks++;
    tick(dt);
  };
  const start = performance.now();
  const cpuStart = process.cpuUsage();
  report = catchUp(game, 43_200);
  const used = process.cpuUsage(cpuStart);
  runs.push(performance.now() - start);
  cpu.push((used.user + used.system) / 1000);
  rounds = Math.max(rounds, ticks);
}
const middle = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const median = middle(runs);
console.log(
  `12 h catch-up from wave 50: median ${median.toFixed(1)} ms wall, ` +
    `${middle(cpu).toFixed(1)} ms CPU over ${runs.length} runs ` +
    `(at most ${rounds} steps; waves ${report.waveFrom} -> ${report.waveTo}, ${report.kills} kills)`,
);
process.exitCode = middle(cpu) < 200 ? 0 : 1;
