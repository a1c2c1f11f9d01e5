import { afterEach, describe, expect, it, vi } from "vitest";
import { DICTIONARIES, i18n, resolveLocale, translate } from "./i18n";

afterEach(() => {
  i18n.locale = "sv";
});

describe("translate", () => {
  it("starts in Swedish", () => {
    expect(i18n.locale).toBe("sv");
    expect(translate("common.cancel")).toBe("Avbryt");
  });

  it.each([
    ["en", "update.none", undefined, "You have the latest version."],
    ["sv", "update.none", undefined, "Du har den senaste versionen."],
    ["en", "settings.version", { v: "0.1.0" }, "Version 0.1.0"],
    ["sv", "toast.error", { msg: "exists" }, "Det gick inte: exists"],
    ["en", "fence.moveToMonitor", { n: 2 }, "Move to display 2"],
    ["en", "update.downloading", { p: 40 }, "Downloading the update… 40%"],
    ["sv", "update.downloading", { p: 40 }, "Laddar ned uppdateringen… 40 %"],
    ["en", "common.ok", { n: 3 }, "OK"],
    ["en", "toast.error", {}, "That didn't work: {msg}"],
    ["en", "toast.error", { n: 1 }, "That didn't work: {msg}"],
    ["en", "no.such.key", undefined, "no.such.key"],
    ["en", "no.such.key {n}", { n: 1 }, "no.such.key 1"],
    ["sv", "constructor", undefined, "constructor"],
    ["en", "toString", undefined, "toString"],
  ] as const)("in %s, %s with %j gives %j", (locale, key, values, expected) => {
    i18n.locale = locale;
    expect(translate(key, values)).toBe(expected);
  });

  it("replaces every occurrence of a placeholder", () => {
    i18n.locale = "en";
    expect(translate("{n} of {n}: {name}", { n: 2, name: "x" })).toBe("2 of 2: x");
  });

  it("falls back to Swedish when the English text is missing", async () => {
    vi.resetModules();
    vi.doMock("./dictionaries/en", () => ({ en: { "common.ok": "Okay" } }));
    try {
      const fresh = await import("./i18n");
      fresh.i18n.locale = "en";
      expect(fresh.translate("common.ok")).toBe("Okay");
      expect(fresh.translate("common.cancel")).toBe("Avbryt");
      expect(fresh.translate("settings.version", { v: "0.1.0" })).toBe("Version 0.1.0");
      expect(fresh.translate("nowhere")).toBe("nowhere");
    } finally {
      vi.doUnmock("./dictionaries/en");
    }
  });
});

describe("resolveLocale", () => {
  it.each([
    ["auto", "sv", "sv"],
    ["auto", "en", "en"],
    ["auto", "de", "en"],
    ["en", "sv", "en"],
    ["sv", "en", "sv"],
    ["", "sv", "sv"],
    ["fr", "de", "en"],
  ])("setting %j on a %j system gives %j", (setting, os, expected) => {
    expect(resolveLocale(setting, os)).toBe(expected);
  });
});
