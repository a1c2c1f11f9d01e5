/** A fixed pseudo-random value in [0, 1) for n: the same every frame, so shapes stay put. */
export function hashNoise(n: number): number {
  const v = 43758.5453 * Math.sin(127.1 * n + 311.7);
  return v - Math.floor(v);
}
