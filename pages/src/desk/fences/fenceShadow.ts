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
import {
  paintShadowPicture,
  parseShadow,
  shadowReach,
  type Shadow,
} from "../../shared/shadowPicture";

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

/** The value of one custom property in a theme style text ("--a:1;--b:2"). */
export function themeProperty(style: string, name: string): string | null {
  for (const part of style.split(";")) {
    const at = part.indexOf(":");
    if (at > 0 && part.slice(0, at).trim() === name) return part.slice(at + 1).trim();
  }
  return null;
}

/**
 * The slices of a shadow. Along an edge the shadow is the same everywhere
 * farther than the corner and 1.25 b from a corner (b the blur radius).
 */
export function shadowSlices(shadow: Shadow, radius: number = FENCE_RADIUS): ShadowSlices {
  const outer = shadowReach(shadow);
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
  const side = size - 2 * outer;
  return (
    paintShadowPicture(shadow, dpr, { w: side, h: side, radius, margin: outer })?.address ?? null
  );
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
