// Mulberry32: a small, fast, seedable generator. The world keeps its state as a
// plain number so a game's randomness is reproducible from the seed alone.

/** Advances the state and returns [number in [0, 1), new state]. */
export function mulberry32(state: number): [number, number] {
  const next = (state + 0x6d2b79f5) | 0;
  let t = next;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return [((t ^ (t >>> 14)) >>> 0) / 4294967296, next];
}

/** A generator closed over its own state, for drawing code. */
export function seededRandom(seed: number): () => number {
  let state = seed | 0;
  return () => {
    const [value, next] = mulberry32(state);
    state = next;
    return value;
  };
}
