// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { DEFAULT_SETTINGS, themeStyle } from "../../shared";
import { ROLLED_HEIGHT } from "./fenceGeometry";
import { fenceShadowStyle, shadowSlices, slicedMinHeight, themeProperty } from "./fenceShadow";

describe("fence shadow slices", () => {
  it("finds a property in a theme style text", () => {
    const style = themeStyle(DEFAULT_SETTINGS, { accent: null, light: false });
    expect(themeProperty(style, "--shadow")).toBe("0 12px 40px rgba(0, 0, 0, 0.38)");
    expect(themeProperty(style, "--none")).toBeNull();
  });

  it("reaches past the blur's tail and the offset, and into the corner and the blur", () => {
    const slices = shadowSlices({ x: 0, y: 12, blur: 40, color: "#000" }, 14);
    expect(slices.outer).toBeGreaterThanOrEqual(1.5 * 40 + 12);
    expect(slices.inner).toBeGreaterThanOrEqual(14 + 1.25 * 40);
    expect(slices.size).toBe(2 * (slices.outer + slices.inner) + 2);
    expect(slices.minSide).toBe(2 * slices.inner + 2);
  });

  it.each([true, false])(
    "keeps the box shadow for rolled fences and slices a new fence (light %s)",
    (light) => {
      expect(slicedMinHeight(light)).toBeGreaterThan(ROLLED_HEIGHT);
      expect(slicedMinHeight(light)).toBeLessThanOrEqual(240);
    },
  );

  it("hands down nothing where there is no canvas to paint with, so the box shadow stays", () => {
    const style = themeStyle(DEFAULT_SETTINGS, { accent: null, light: false });
    expect(fenceShadowStyle(style, 1)).toEqual({});
  });
});
