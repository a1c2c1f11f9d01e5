// Colours of the pixel art.

/** Sprite palette by letter; "." is transparent. */
export const PALETTE: Readonly<Record<string, string>> = {
  k: "#1b1726",
  K: "#2e2a3d",
  w: "#f6f1e7",
  m: "#c8c2d0",
  a: "#8c8799",
  A: "#565166",
  s: "#f0c39b",
  S: "#c98d6c",
  h: "#7a4a32",
  r: "#d0473d",
  R: "#862c36",
  o: "#ec8a3b",
  y: "#f7d55a",
  Y: "#c99a2e",
  g: "#74b84f",
  G: "#3b7a3e",
  l: "#b5e07a",
  b: "#4f86c6",
  B: "#2d4a86",
  c: "#92d8ea",
  i: "#e2f4ff",
  t: "#3fa395",
  T: "#22675f",
  p: "#9a68c9",
  P: "#553784",
  e: "#ee93b0",
  n: "#94603c",
  N: "#5a3a26",
  v: "#e8cb91",
  V: "#b8925a",
  f: "#ff6b3d",
  F: "#ffd2a0",
};

export const OUTLINE = "#1b1726";
export const HURT_TINT = "#ff8a7a";

/** Floating text colours: hits, critical hits and gold, damage taken, cool, level up. */
export const TEXT_COLOURS = ["#f6f1e7", "#f7d55a", "#ff6b6b", "#92d8ea", "#b5e07a"] as const;

export const PARTICLE_COLOURS = [
  "#f6f1e7",
  "#f7d55a",
  "#ff6b3d",
  "#92d8ea",
  "#c8c2d0",
  "#ee93b0",
  "#b5e07a",
  "#d0473d",
] as const;

export interface ZoneColours {
  skyTop: string;
  skyBottom: string;
  far: string;
  farHi: string;
  mid: string;
  midHi: string;
  ground: string;
  groundTop: string;
  groundDot: string;
}

const zone = (
  skyTop: string,
  skyBottom: string,
  far: string,
  farHi: string,
  mid: string,
  midHi: string,
  ground: string,
  groundTop: string,
  groundDot: string,
): ZoneColours => ({ skyTop, skyBottom, far, farHi, mid, midHi, ground, groundTop, groundDot });

export const ZONE_COLOURS: readonly ZoneColours[] = [
  zone(
    "#6fb6e6",
    "#d3f0f7",
    "#8fc0a6",
    "#a9d3b8",
    "#3b7a3e",
    "#74b84f",
    "#6b4a2e",
    "#74b84f",
    "#94603c",
  ),
  zone(
    "#f2a65e",
    "#fde6b8",
    "#d9a35e",
    "#e8c08a",
    "#5fb4c9",
    "#e2f4ff",
    "#d8b77a",
    "#f0d9a4",
    "#b8925a",
  ),
  zone(
    "#8fb3dd",
    "#eaf4fc",
    "#8299bd",
    "#eef6fb",
    "#2f5d5a",
    "#e2f4ff",
    "#c9dbe9",
    "#f4f9fd",
    "#9fb7cc",
  ),
  zone(
    "#1f141b",
    "#5a2a26",
    "#3a2a33",
    "#57404a",
    "#2b2027",
    "#ff6b3d",
    "#3d3036",
    "#5a4650",
    "#ff6b3d",
  ),
  zone(
    "#141838",
    "#3d2d6b",
    "#29244f",
    "#3b3470",
    "#21423c",
    "#f7d55a",
    "#23392f",
    "#3fa395",
    "#3a5a7a",
  ),
];

/** "#rrggbb" mixed a share t of the way to another. */
export function mix(from: string, to: string, t: number): string {
  const a = parseInt(from.slice(1), 16);
  const b = parseInt(to.slice(1), 16);
  const channel = (shift: number) => {
    const x = (a >> shift) & 255;
    const y = (b >> shift) & 255;
    return Math.round(x + (y - x) * t);
  };
  const v = (channel(16) << 16) | (channel(8) << 8) | channel(0);
  return `#${v.toString(16).padStart(6, "0")}`;
}
