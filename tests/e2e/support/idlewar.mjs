// Stored idle war games for the end-to-end tests.

/** A stored game, last seen `ago` ms before now, with the given changes over a new game's fields. */
export function storedIdleWar(ago = 0, change = {}) {
  return {
    version: 1,
    seed: 5,
    rng: 5,
    lastSeen: Date.now() - ago,
    time: 0,
    name: "",
    level: 1,
    xp: 0,
    hp: 50,
    gold: 0,
    wave: 1,
    maxWave: 1,
    kills: 0,
    farm: 0,
    phase: 0,
    phaseT: 1,
    heroAtkT: 0,
    bossT: 0,
    mKind: 0,
    mHp: 0,
    mMaxHp: 1,
    mDmg: 0,
    mAtkT: 0,
    upgrades: [0, 0, 0, 0, 0, 0],
    equipped: [null, null, null],
    locked: [false, false, false],
    bag: [],
    nextItemId: 1,
    skillCd: [0, 0, 0],
    skillActive: [0, 0, 0],
    skillPower: [1, 1, 1],
    shield: 0,
    marks: 0,
    perks: [0, 0, 0, 0, 0],
    prestiges: 0,
    life: {
      kills: 0,
      bosses: 0,
      deaths: 0,
      goldEarned: 0,
      itemsFound: 0,
      playTime: 0,
      bestWave: 1,
    },
    ...change,
  };
}

/** An item with the given fields; every stat not given is 0. */
export function idleWarItem(fields) {
  return {
    base: 0,
    rarity: 0,
    wave: 1,
    dmg: 0,
    hp: 0,
    aspd: 0,
    red: 0,
    crit: 0,
    critDmg: 0,
    gold: 0,
    ...fields,
  };
}
