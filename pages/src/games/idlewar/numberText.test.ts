import { describe, expect, it } from "vitest";
import { decimalText, durationText, numberText, percentText } from "./numberText";
import { tr } from "./translate";

describe("number text", () => {
  it.each([
    [0, "0", "0"],
    [7.9, "7", "7"],
    [999, "999", "999"],
    [999.99, "999", "999"],
    [-12.5, "-12", "-12"],
    [-0.4, "0", "0"],
    [1000, "1K", "1 tn"],
    [1234, "1.23K", "1,23 tn"],
    [1299.9, "1.29K", "1,29 tn"],
    [15_300, "15.3K", "15,3 tn"],
    [999_999, "999K", "999 tn"],
    [1_500_000, "1.5M", "1,5 mn"],
    [-2_000_000, "-2M", "-2 mn"],
    [1e9, "1B", "1 md"],
    [4.56e12, "4.56T", "4,56 bn"],
    [1e15, "1Qa", "1 bd"],
    [1e27, "1Oc", "1 kvd"],
    [2.5e30, "2.5e3Oc", "2,5e3 kvd"],
    [2.5e31, "2.5e4Oc", "2,5e4 kvd"],
    [1e300, "1.0e273Oc", "1,0e273 kvd"],
    [Infinity, "∞", "∞"],
    [-Infinity, "∞", "∞"],
    [NaN, "∞", "∞"],
  ])("%d is %j in English and %j in Swedish", (value, en, sv) => {
    expect(numberText(value, "en")).toBe(en);
    expect(numberText(value, "sv")).toBe(sv);
  });

  it.each([
    [0.05, 0, "5%", "5 %"],
    [0.123, 1, "12.3%", "12,3 %"],
    [1, 0, "100%", "100 %"],
  ])("percent of %d with %i decimals", (fraction, decimals, en, sv) => {
    expect(percentText(fraction, "en", decimals)).toBe(en);
    expect(percentText(fraction, "sv", decimals)).toBe(sv);
  });

  it("decimals with a point in English and a comma in Swedish", () => {
    expect(decimalText(1.25, "en", 2)).toBe("1.25");
    expect(decimalText(1.5, "sv")).toBe("1,5");
  });

  it.each([
    [0, "0s", "0 s"],
    [59.9, "59s", "59 s"],
    [60, "1m", "1 min"],
    [600, "10m", "10 min"],
    [3599, "59m", "59 min"],
    [3600, "1h 0m", "1 h 0 min"],
    [43_200, "12h 0m", "12 h 0 min"],
    [45_900, "12h 45m", "12 h 45 min"],
  ])("%d seconds last %j", (seconds, en, sv) => {
    expect(durationText(seconds, (k, v) => tr("en", k, v))).toBe(en);
    expect(durationText(seconds, (k, v) => tr("sv", k, v))).toBe(sv);
  });
});
