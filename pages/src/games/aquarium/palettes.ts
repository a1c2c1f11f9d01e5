// Fish colours in five stages: stage 0 is the happy fish, stage 4 the palest and greyest.
import { SPECIES, type Hsl } from "./catalogue";
import { clamp, smoothstep } from "./derived";

export interface Palette {
  body: string;
  belly: string;
  fin: string;
  accent: string;
  accentSoft: string;
  dark: string;
}

function hsl([h, s, l]: Hsl, t: number, alpha = 1, darker = 0): string {
  const sat = clamp(s * (1 - 0.75 * t), 0, 100);
  const light = clamp(l + (80 - l) * 0.45 * t - darker, 0, 100);
  return `hsla(${h}, ${sat.toFixed(1)}%, ${light.toFixed(1)}%, ${alpha})`;
}

const palettes = new Map<string, Palette[]>(
  SPECIES.map((s) => [
    s.id,
    [0, 1, 2, 3, 4].map((stage) => {
      const t = stage / 4;
      return {
        body: hsl(s.body, t),
        belly: hsl(s.belly, t),
        fin: hsl(s.fin, t, 0.82),
        accent: hsl(s.accent, t),
        accentSoft: hsl(s.accent, t, 0.35),
        dark: hsl(s.body, t, 1, 25),
      };
    }),
  ]),
);

export function paletteStage(mood: number): number {
  return clamp(Math.round(4 * (1 - smoothstep(0.15, 0.7, mood))), 0, 4);
}

export function paletteOf(species: string, stage: number): Palette | undefined {
  return palettes.get(species)?.[clamp(stage, 0, 4)];
}
