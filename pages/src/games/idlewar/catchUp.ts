// An absence simulated by jumping from one event to the next.
import { CATCH_UP_LIMIT, CATCH_UP_ROUNDS } from "./content";
import type { IdleWarGame } from "./game";

export interface IdleWarReport {
  seconds: number;
  gold: number;
  waveFrom: number;
  waveTo: number;
  maxWaveFrom: number;
  maxWaveTo: number;
  levels: number;
  kills: number;
  bosses: number;
  /** Items found, by rarity. */
  items: [number, number, number];
}

export function catchUp(game: IdleWarGame, seconds: number): IdleWarReport {
  const s = game.s;
  const span = Number.isFinite(seconds) ? Math.min(CATCH_UP_LIMIT, Math.max(0, seconds)) : 0;
  const report: IdleWarReport = {
    seconds: span,
    gold: 0,
    waveFrom: s.wave,
    waveTo: s.wave,
    maxWaveFrom: s.maxWave,
    maxWaveTo: s.maxWave,
    levels: 0,
    kills: 0,
    bosses: 0,
    items: [0, 0, 0],
  };
  const before = {
    earned: s.life.goldEarned,
    gold: s.gold,
    level: s.level,
    kills: s.life.kills,
    bosses: s.life.bosses,
  };
  const listener = game.ev;
  const autoDelay = game.autoDelay;
  game.ev = {
    drop: (it) => {
      report.items[it.rarity as 0 | 1 | 2] += 1;
    },
  };
  game.autoDelay = 0;
  try {
    let rest = span;
    for (let round = 0; rest > 1e-9 && round < CATCH_UP_ROUNDS; round++) {
      const dt = Math.min(rest, game.nextEventIn() + 0.000001);
      game.tick(dt);
      rest -= dt;
    }
  } finally {
    game.ev = listener;
    game.autoDelay = autoDelay;
  }
  const g = game.s;
  report.gold = Math.max(g.life.goldEarned - before.earned, g.gold - before.gold, 0);
  report.waveTo = g.wave;
  report.maxWaveTo = g.maxWave;
  report.levels = g.level - before.level;
  report.kills = g.life.kills - before.kills;
  report.bosses = g.life.bosses - before.bosses;
  return report;
}
