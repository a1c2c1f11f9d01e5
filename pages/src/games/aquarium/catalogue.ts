// The aquarium's catalogue: every species and item the shop sells, in shop order.

export type Hsl = readonly [number, number, number];
export type BodyShape = "slim" | "round" | "disc" | "puff" | "eel" | "torpedo";
export type TailShape = "fan" | "round" | "fork" | "veil" | "tiny";
export type Pattern = "stripes" | "none" | "glowline" | "bars" | "spots" | "dots" | "bands";
export type SwimStyle = "dart" | "bob" | "school" | "glide" | "hover" | "bottom" | "cruise";

export interface Species {
  readonly id: string;
  readonly price: number;
  readonly size: number;
  readonly shape: BodyShape;
  readonly tail: TailShape;
  readonly pattern: Pattern;
  readonly body: Hsl;
  readonly belly: Hsl;
  readonly fin: Hsl;
  readonly accent: Hsl;
  readonly style: SwimStyle;
  readonly speed: number;
  readonly glow?: true;
  readonly longFins?: true;
}

function species(
  id: string,
  price: number,
  size: number,
  shape: BodyShape,
  tail: TailShape,
  pattern: Pattern,
  style: SwimStyle,
  speed: number,
  extra: { glow?: true; longFins?: true },
  body: Hsl,
  belly: Hsl,
  fin: Hsl,
  accent: Hsl,
): Species {
  return {
    id,
    price,
    size,
    shape,
    tail,
    pattern,
    body,
    belly,
    fin,
    accent,
    style,
    speed,
    ...extra,
  };
}

export const SPECIES: readonly Species[] = [
  species(
    "strimling",
    35,
    30,
    "slim",
    "fan",
    "stripes",
    "dart",
    95,
    {},
    [24, 88, 58],
    [40, 90, 80],
    [190, 70, 55],
    [195, 75, 45],
  ),
  species(
    "knubbis",
    35,
    32,
    "round",
    "round",
    "none",
    "bob",
    60,
    {},
    [48, 92, 60],
    [52, 95, 82],
    [32, 90, 58],
    [20, 80, 50],
  ),
  species(
    "lyktfisk",
    45,
    24,
    "slim",
    "fork",
    "glowline",
    "school",
    90,
    { glow: true },
    [215, 35, 38],
    [210, 30, 78],
    [205, 30, 70],
    [185, 100, 62],
  ),
  species(
    "slojsimmare",
    80,
    40,
    "slim",
    "veil",
    "none",
    "glide",
    48,
    { longFins: true },
    [330, 70, 52],
    [340, 75, 75],
    [280, 65, 55],
    [300, 70, 65],
  ),
  species(
    "maneskiva",
    120,
    46,
    "disc",
    "fork",
    "bars",
    "glide",
    45,
    { longFins: true },
    [205, 18, 80],
    [200, 15, 90],
    [210, 15, 72],
    [220, 25, 28],
  ),
  species(
    "prickboll",
    170,
    38,
    "puff",
    "tiny",
    "spots",
    "hover",
    38,
    {},
    [95, 40, 60],
    [70, 55, 86],
    [90, 40, 55],
    [150, 45, 25],
  ),
  species(
    "sandslingra",
    240,
    64,
    "eel",
    "tiny",
    "dots",
    "bottom",
    52,
    {},
    [30, 45, 42],
    [38, 50, 70],
    [28, 40, 35],
    [45, 80, 70],
  ),
  species(
    "pilhaj",
    330,
    58,
    "torpedo",
    "fork",
    "none",
    "cruise",
    110,
    {},
    [210, 12, 66],
    [210, 15, 88],
    [220, 20, 22],
    [220, 20, 18],
  ),
  species(
    "korallprins",
    460,
    38,
    "round",
    "round",
    "bands",
    "hover",
    55,
    {},
    [18, 95, 55],
    [28, 95, 68],
    [14, 90, 45],
    [40, 30, 97],
  ),
  species(
    "stjarnglim",
    650,
    52,
    "slim",
    "veil",
    "dots",
    "glide",
    55,
    { glow: true, longFins: true },
    [245, 45, 22],
    [240, 35, 40],
    [255, 50, 35],
    [55, 100, 78],
  ),
];

export type ItemKind = "plant" | "decor" | "background" | "tank";

interface ItemBase {
  readonly id: string;
  readonly price: number;
}
export interface PlantItem extends ItemBase {
  readonly kind: "plant";
  readonly plant: string;
  readonly slot: number;
}
export interface DecorItem extends ItemBase {
  readonly kind: "decor";
  readonly decor: string;
  readonly slot: number;
}
export interface BackgroundItem extends ItemBase {
  readonly kind: "background";
}
export interface TankItem extends ItemBase {
  readonly kind: "tank";
  readonly level: number;
  readonly capacity: number;
}
export type Item = PlantItem | DecorItem | BackgroundItem | TankItem;

const plant = (id: string, price: number, slot: number): PlantItem => ({
  id,
  kind: "plant",
  price,
  plant: id,
  slot,
});
const decor = (id: string, price: number, slot: number): DecorItem => ({
  id,
  kind: "decor",
  price,
  decor: id,
  slot,
});
const background = (id: string, price: number): BackgroundItem => ({
  id,
  kind: "background",
  price,
});
const tank = (id: string, price: number, level: number, capacity: number): TankItem => ({
  id,
  kind: "tank",
  price,
  level,
  capacity,
});

export const PLANTS: readonly PlantItem[] = [
  plant("grass", 25, 0.56),
  plant("kelp", 40, 0.07),
  plant("fern", 60, 0.33),
  plant("rosette", 90, 0.76),
  plant("redweed", 140, 0.94),
];
export const DECOR: readonly DecorItem[] = [
  decor("rock", 30, 0.2),
  decor("driftwood", 70, 0.45),
  decor("chest", 120, 0.66),
  decor("coral", 180, 0.88),
  decor("amphora", 220, 0.12),
  decor("castle", 400, 0.28),
];
export const BACKGROUNDS: readonly BackgroundItem[] = [
  background("lagoon", 0),
  background("deep", 150),
  background("jungle", 250),
  background("sunset", 400),
];
export const TANKS: readonly TankItem[] = [
  tank("tank0", 0, 0, 8),
  tank("tank1", 260, 1, 12),
  tank("tank2", 700, 2, 18),
  tank("tank3", 1600, 3, 26),
];

export const ITEMS: readonly Item[] = [...PLANTS, ...DECOR, ...BACKGROUNDS, ...TANKS];

const speciesById = new Map(SPECIES.map((s) => [s.id, s]));
const itemById = new Map<string, Item>(ITEMS.map((i) => [i.id, i]));

export function speciesOf(id: string): Species | undefined {
  return speciesById.get(id);
}

export function itemOf(id: string): Item | undefined {
  return itemById.get(id);
}

export const STARTER_ITEMS: readonly string[] = ["grass", "rock", "lagoon"];
export const STARTER_FISH: readonly string[] = ["strimling", "strimling", "knubbis"];
export const STARTER_BACKGROUND = "lagoon";
