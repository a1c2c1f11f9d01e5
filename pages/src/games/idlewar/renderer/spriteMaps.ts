// The pixel maps: rows of palette letters, "." transparent. Monsters face
// left, towards the hero.

/** A symmetric map from its left half. */
function mirror(half: readonly string[]): string[] {
  return half.map((row) => row + [...row].reverse().join(""));
}

const HERO_BODY = [
  "....kkkk....",
  "...khhhhk...",
  "..khhhhhhk..",
  "..khhssssk..",
  "..khsskssk..",
  "...kSssssk..",
  "..krrrrrrk..",
  ".kbrrbbbbbk.",
  ".kbbbbbbbsk.",
  ".ksbyybbbk..",
  "..kbbbbbbk..",
];

export const HERO_FRAMES: readonly (readonly string[])[] = [
  [...HERO_BODY, "..kBBkkBBk..", "..knnk.knnk.", "..kkk...kkk."],
  [...HERO_BODY, "...kBBBBk...", "...knnnnk...", "...kkkkkk..."],
];

export const SWORD_REST = [".....k", "....kw", "...kwk", "..kwk.", "kkyk..", ".kNk..", "kk...."];
export const SWORD_SWUNG = ["..kkkkkkk.", "kNywwwwwwk", "..kkkkkkk."];

export interface MonsterArt {
  map: readonly string[];
  hovers: boolean;
}

const art = (map: readonly string[], hovers = false): MonsterArt => ({ map, hovers });

/** Monsters by zone and kind. */
export const MONSTERS: readonly (readonly MonsterArt[])[] = [
  [
    // Toadcap
    art([
      "....kkkk....",
      "..kkrrrrkk..",
      ".krrwrrrwrk.",
      "krrrrrrrrrrk",
      "kRrwrrrrwrRk",
      ".kkkkkkkkkk.",
      "..kvvvvvvk..",
      ".kvkvvvkvvk.",
      ".kvvvvvvvvk.",
      ".kVvvvvvvVk.",
      "..kkk..kkk..",
    ]),
    // Thornslug
    art([
      "....k.k.k.....",
      "...kGkGkGk....",
      "..kggggggggk..",
      ".kglggglgggGk.",
      "kwkgggggggggGk",
      "kggggggggggggk",
      ".kGGGGGGGGGGk.",
      "..kkkkkkkkkk..",
    ]),
    // Cone Beetle
    art([
      "....kkkkk...",
      "..kknNnNnkk.",
      ".knNnNnNnNnk",
      "kwkNnNnNnNnk",
      "kkknnnnnnnnk",
      ".kNNNNNNNNk.",
      ".kk.kk.kk.k.",
      "..k..k..k...",
    ]),
  ],
  [
    // Shard Scorpion
    art([
      "..........kck.",
      ".........kcick",
      "..........kck.",
      "kk.kkkkkkk.kk.",
      "kvkvvvvvvvkvk.",
      ".kvwvVvVvVvvk.",
      "kvkvvvvvvvvk..",
      ".k.k.k.k.kk...",
    ]),
    // Dune Worm
    art([
      "...kkkk.....",
      "..kVvvvk....",
      ".kvkvvvVk...",
      ".kvvvvvvk...",
      ".krrkvvvk...",
      "..kk.kvvVk..",
      ".....kvvvk..",
      "....kvvvVk..",
      "...kvvvvvk..",
      ".kkvvvvvvvkk",
      "kVVVVVVVVVVk",
    ]),
    // Sand Wisp
    art(
      [
        "...kkkk...",
        "..kFvvFk..",
        ".kvvvvvvk.",
        "kvkvvkvvvk",
        "kvvvvvvvvk",
        ".kvvFFvvk.",
        "..kvvvvk..",
        "...kvVk...",
        "...kVk....",
        "....k.....",
      ],
      true,
    ),
  ],
  [
    // Snowpuff
    art([
      "...kkkkk...",
      ".kkiiiiikk.",
      "kiiiiiiiiik",
      "kikiiikiiik",
      "kiiiiiiiiik",
      "kiiieeiiiik",
      "kmiiiiiiimk",
      ".kmiiiiimk.",
      "..kmmmmmk..",
      "...kkkkk...",
    ]),
    // Rime Wolf
    art([
      ".k.k..........",
      "kmkmk.........",
      "kmmmmk......k.",
      "kwkmmmkkkkkkck",
      "kmmmmmmmmmmmk.",
      ".kkkmmmmmmmmmk",
      "...kmmmmmmmmk.",
      "...kcmmkkcmmk.",
      "...kmk..kmk...",
      "...kk...kk....",
    ]),
    // Crystal Crab
    art([
      ".kck......kck.",
      "kcick....kcick",
      ".kck.kkkk.kck.",
      "..kkkcicccckk.",
      ".kcwkccccccck.",
      "kcccccccccccck",
      ".kcTcTcTcTcTk.",
      ".k.k.k..k.k.k.",
      ".k..k....k..k.",
    ]),
  ],
  [
    // Ember Ooze
    art([
      ".....kk.....",
      "....kofk....",
      "...kfoofk...",
      "..kfoooofk..",
      ".kowkoowkofk",
      ".kfooooooofk",
      "kfoooRRooofk",
      "kffffffffffk",
      ".kkkkkkkkkk.",
    ]),
    // Ash Flitter
    art(
      [
        "kk..........kk",
        "kAk...kk...kAk",
        "kAAk.kaak.kAAk",
        ".kAAkafakkAAk.",
        "..kAAaaaAAAk..",
        "...kkaaaakk...",
        ".....kffk.....",
        "......kk......",
      ],
      true,
    ),
    // Slag Knight
    art([
      "...kkkkk...",
      "..kAAAAAk..",
      "..kAkfkAk..",
      "..kAAAAAk..",
      "...kkkkk...",
      ".kkAAAAAkk.",
      "kAkAaaaAkAk",
      "kAkAaaaAkAk",
      "kfkAAAAAkfk",
      ".k.kAAAAk.k",
      "...kAkkAk..",
      "...kAk.kAk.",
      "..kkkk.kkkk",
    ]),
  ],
  [
    // Lantern Frog
    art([
      "......k.....",
      ".....kyk....",
      ".....kYk....",
      "..kk.kk.kk..",
      ".ktwkttkwtk.",
      "ktTkttttkTtk",
      "kttttttttttk",
      "ktrrrrrrrttk",
      ".ktttttttTk.",
      "kkTkk..kkTkk",
    ]),
    // Bog Shade
    art(
      [
        "...kkkk...",
        "..kPPPPk..",
        ".kPPPPPPk.",
        "kPPyPPyPPk",
        "kPPPPPPPPk",
        "kPPPkkPPPk",
        "kPPPPPPPPk",
        "kPpPPPPpPk",
        "kPPPPPPPPk",
        "kPkPPkPkPk",
        "kk.kk.k.kk",
      ],
      true,
    ),
    // Star Eel
    art([
      ".kkkk.........k.",
      "kbbbbkk.....kkbk",
      "kwkbbbbkkkkkbbbk",
      "kbbbbybbbbybbbk.",
      ".kBBBBBBBBBBBBbk",
      "..kkBBkkkkBBkkbk",
      "....kk....kk..k.",
    ]),
  ],
];

/** Bosses by zone. */
export const BOSSES: readonly MonsterArt[] = [
  // Grodd the Moss King
  art([
    ".....y.y.y.y......",
    ".....yyyyyyy......",
    "....kkkkkkkkk.....",
    "...kGgggggggGk....",
    "..kgglggggglggk...",
    ".kggwwkgggwwkggk..",
    ".kggwkkgggwkkggk..",
    "kgggggggggggggggk.",
    "kgRRRRRRRRRRRRRgk.",
    "kggRrrrrrrrrrRggk.",
    "kgggRRRRRRRRRgggk.",
    "kGgggggggggggggGk.",
    "kGGgglggggglggGGk.",
    ".kGGgggggggggGGk..",
    "..kGGGGGGGGGGGk...",
    ".kkGk.......kGkk..",
    "kGGGk.......kGGGk.",
    "kkkkk.......kkkkk.",
  ]),
  // The Glass Serpent
  art([
    "....kkkk............",
    "...kccick...........",
    "..kcwkccck..........",
    "..kcccccck..........",
    "..kRRkccck..........",
    "...kk.kccck.........",
    ".......kccck........",
    "........kccck...kk..",
    ".........kccckkkcck.",
    "..........kcccccick.",
    ".....kkkk..kccccck..",
    "....kcicck..kkkkk...",
    "....kcccccckkkk.....",
    ".....kccccccccck....",
    "......kkkkkkkkk.....",
  ]),
  // Winterhorn
  art([
    ".kk............kk.",
    "kmak..........kamk",
    "kmk............kmk",
    ".kmk.kkkkkkkk.kmk.",
    "..kmkiiiiiiiikmk..",
    "...kiiiiiiiiiik...",
    "..kiibkiiiibkiik..",
    "..kiiiiiiiiiiiik..",
    "..kiiiikkkkiiiik..",
    ".kmiiiiiiiiiiiimk.",
    "kmmiiiiiiiiiiiimmk",
    "kmkiiiiiiiiiiiikmk",
    "kk.kiiiiiiiiiik.kk",
    "...kiiiiiiiiiik...",
    "...kmiiimmiiimk...",
    "...kmmmk..kmmmk...",
    "...kcck....kcck...",
    "...kkkk....kkkk...",
  ]),
  // The Smelt Mother
  art(
    mirror([
      "......kkkk",
      "....kkAAAA",
      "...kAAaaaa",
      "..kAafffff",
      "..kAfooooo",
      ".kAfoooooo",
      ".kAfoyyooo",
      ".kAfoykooo",
      ".kAfoooooo",
      "kAffoooRRR",
      "kAffooooRr",
      "kAAffooooo",
      ".kAAffffff",
      "..kkAAAAAA",
      "...kfk.kkk",
      "...kk.....",
    ]),
  ),
  // The Night Eye
  art(
    mirror([
      ".....kkkk",
      "...kkPPPP",
      "..kPPpppp",
      ".kPppwwww",
      ".kPpwwwww",
      "kPpwwwbbb",
      "kPpwwbBBB",
      "kPpwwbBkk",
      "kPpwwbBkk",
      "kPpwwbBBB",
      "kPpwwwbbb",
      ".kPpwwwww",
      ".kPPppwww",
      "..kPPpppp",
      "...kkPkkP",
      "...kP.kP.",
      "....k..k.",
    ]).map((row) => row.slice(0, 18)),
    true,
  ),
];
