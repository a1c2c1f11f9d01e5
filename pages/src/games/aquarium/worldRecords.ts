// The records the world keeps of what moves in the tank, and the events of a tick.

export interface Flake {
  active: boolean;
  x: number;
  y: number;
  px: number;
  py: number;
  vx: number;
  bottomT: number;
  rot: number;
}

export interface GlitterPearl {
  active: boolean;
  x: number;
  y: number;
  px: number;
  py: number;
  age: number;
  value: number;
}

export interface FishMotion {
  px: number;
  py: number;
  dir: number;
  pdir: number;
  phase: number;
  wander: number;
  restX: number;
  sleep: number;
  bob: number;
}

export type AquariumEvent =
  { type: "ate"; fishId: number } | { type: "glitter" } | { type: "birth"; fishId: number };
