// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { paintShadowPicture, parseShadow, shadowReach } from "./shadowPicture";

describe("shadow pictures", () => {
  it.each([
    ["0 12px 40px rgba(0, 0, 0, 0.38)", { x: 0, y: 12, blur: 40, color: "rgba(0, 0, 0, 0.38)" }],
    ["-2px 10px 32px #0000002e", { x: -2, y: 10, blur: 32, color: "#0000002e" }],
    ["0 10px 32px", null],
    ["inset 0 1px 0 #fff", null],
    ["", null],
  ])("reads the shadow %j", (text, shadow) => {
    expect(parseShadow(text)).toEqual(shadow);
  });

  it.each([
    [{ x: 0, y: 8, blur: 24, color: "#000" }, 1.5 * 24 + 8],
    [{ x: -10, y: 2, blur: 5, color: "#000" }, 1.5 * 5 + 10],
  ])("reaches past the blur's tail and the offset: %j", (shadow, least) => {
    expect(shadowReach(shadow)).toBeGreaterThanOrEqual(least);
  });

  it("paints nothing where there is no canvas to paint with", () => {
    const shadow = { x: 0, y: 8, blur: 24, color: "#000" };
    expect(paintShadowPicture(shadow, 1, { w: 40, h: 20, radius: 10, margin: 44 })).toBeNull();
  });
});
