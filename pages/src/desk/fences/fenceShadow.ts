/**
 * The fences' drop shadow, drawn from a picture instead of blurred afresh.
 * A blurred box shadow is blurred again on every repaint of any part of it,
 * and a moving fence repaints its own shadow and its neighbours' every frame;
 * nine slices of one blurred picture cost a few image copies. The picture is
 * the theme's shadow of a rounded box, cut out where the box stands, as the
 * box shadow is drawn. Fences too low for the slices keep the box shadow.
 */

import { computed, type ComputedRef } from "vue";
import { FALLBACK_ACCENT, themeStyle } from "../../shared";

/** A drop shadow: offsets, blur radius (CSS px) and colour. */
export interface Shadow {
  x: number;
  y: number;
  blur: number;
  color: string;
}

/** Where the slices lie, in CSS px. */
export interface ShadowSlices {
  /** How far the shadow reaches outside the fence on every side. */
  outer: number;
  /** How far each slice reaches into the fence: its corner and the blur. */
  inner: number;
  /** The picture's side: two slices and a 2 px stretchable middle. */
  size: number;
  /** The lowest (and narrowest) fence the slices draw exactly. */
  minSide: number;
}

/** The fences' corner radius. */
export const FENCE_RADIUS = 14;

/** The first shadow of a CSS box-shadow text such as "0 12px 40px rgba(0, 0, 0, 0.38)". */
export function parseShadow(text: string): Shadow | null {
  const match =
    /^\s*(-?[\d.]+)(?:px)?\s+(-?[\d.]+)(?:px)?\s+([\d.]+)(?:px)?\s+(#[0-9a-f]+|rgba?\([^)]*\))\s*$/i.exec(
      text,
    );
  if (!match) return null;
  return { x: Number(match[1]), y: Number(match[2]), blur: Number(match[3]), color: match[4]! };
}

/** The value of one custom property in a theme style text ("--a:1;--b:2"). */
export function themeProperty(style: string, name: string): string | null {
  for (const part of style.split(";")) {
    const at = part.indexOf(":");
    if (at > 0 && part.slice(0, at).trim() === name) return part.slice(at + 1).trim();
  }
  return null;
}

/**
 * The slices of a shadow. A blur radius b is a Gaussian of deviation b / 2,
 * which fades below a 256th within 1.5 b; along an edge the shadow is the
 * same everywhere farther than the corner and 1.25 b from a corner.
 */
export function shadowSlices(shadow: Shadow, radius: number = FENCE_RADIUS): ShadowSlices {
  const outer =
    Math.ceil(shadow.blur * 1.5) + Math.ceil(Math.max(Math.abs(shadow.x), Math.abs(shadow.y)));
  const inner = radius + Math.ceil(shadow.blur * 1.25);
  return { outer, inner, size: 2 * (outer + inner) + 2, minSide: 2 * inner + 2 };
}

/**
 * The shadow picture at the window's pixel ratio, as an image address, or
 * null where the page has no canvas to draw it with.
 */
export function paintShadow(
  shadow: Shadow,
  dpr: number,
  radius: number = FENCE_RADIUS,
): string | null {
  const { outer, size } = shadowSlices(shadow, radius);
  if (typeof document === "undefined") return null;
  const canvas = document.createElement("canvas");
  canvas.width = canvas.height = Math.round(size * dpr);
  const g = canvas.getContext?.("2d");
  if (!g || typeof g.roundRect !== "function") return null;
  g.scale(dpr, dpr);
  const box = (): void => {
    g.beginPath();
    g.roundRect(outer, outer, size - 2 * outer, size - 2 * outer, radius);
  };
  // The box itself is drawn far outside the picture, so only its shadow,
  // thrown back by the same distance, lands in it.
  const away = 4 * size;
  g.shadowColor = shadow.color;
  g.shadowBlur = shadow.blur;
  g.shadowOffsetX = shadow.x * dpr;
  g.shadowOffsetY = (shadow.y + away) * dpr;
  g.translate(0, -away);
  box();
  g.fillStyle = "#000";
  g.fill();
  g.translate(0, away);
  // A box shadow is never drawn under its box.
  g.shadowColor = "transparent";
  g.globalCompositeOperation = "destination-out";
  box();
  g.fill();
  try {
    return canvas.toDataURL("image/png");
  } catch {
    return null;
  }
}

const minHeights = new Map<boolean, number>();

/**
 * The lowest fence drawn with the slices in a theme; lower ones (a rolled
 * fence among them) keep the box shadow.
 */
export function slicedMinHeight(light: boolean): number {
  let height = minHeights.get(light);
  if (height === undefined) {
    const style = themeStyle(
      { theme: light ? "light" : "dark", accent: FALLBACK_ACCENT, glass: 0.5 },
      { accent: null, light },
    );
    const shadow = parseShadow(themeProperty(style, "--shadow") ?? "");
    height = shadow ? shadowSlices(shadow).minSide : Infinity;
    minHeights.set(light, height);
  }
  return height;
}

/**
 * The custom properties the fences read: the picture and its slices, and the
 * lowest fence drawn with it; empty where the picture cannot be made, so the
 * fences keep the box shadow.
 */
export function fenceShadowStyle(themeStyle: string, dpr: number): Record<string, string> {
  const text = themeProperty(themeStyle, "--shadow");
  const shadow = text === null ? null : parseShadow(text);
  if (!shadow) return {};
  const url = paintShadow(shadow, dpr);
  if (url === null) return {};
  const { outer, inner } = shadowSlices(shadow);
  return {
    "--fence-shadow-image": `url("${url}")`,
    "--fence-shadow-outer": `${outer}px`,
    "--fence-shadow-width": `${outer + inner}px`,
    "--fence-shadow-slice": `${Math.round((outer + inner) * dpr)}`,
    "--fence-drop-shadow": "0 0 #0000",
  };
}

/** The fences' shadow properties for the desk element, painted again only when the theme changes. */
export function useFenceShadow(
  themeStyle: () => string,
  dpr: () => number,
): ComputedRef<Record<string, string>> {
  return computed(() => fenceShadowStyle(themeStyle(), dpr()));
}
