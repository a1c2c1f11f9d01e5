// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { mount } from "@vue/test-utils";
import { i18n, type UpdateReason, type UpdateStatus } from "../shared";
import UpdateArea from "./UpdateArea.vue";

function area(
  status: UpdateStatus,
  progress = 0,
  locale: "sv" | "en" = "en",
  more: { reason?: UpdateReason; installable?: boolean } = {},
) {
  i18n.locale = locale;
  return mount(UpdateArea, { props: { status, version: "0.4.2", progress, ...more } });
}

const shown = (wrapper: ReturnType<typeof area>) => ({
  buttons: wrapper.findAll("button").map((b) => b.text()),
  texts: wrapper.findAll("span").map((s) => s.text()),
});

describe("UpdateArea", () => {
  // What the area shows by status: its buttons (text, disabled) and its texts.
  it.each<[UpdateStatus, [string, boolean][], string[]]>([
    ["idle", [["Check for updates", false]], []],
    ["checking", [["Check for updates", true]], []],
    ["none", [["Check for updates", false]], ["You have the latest version."]],
    ["error", [["Check for updates", false]], ["Couldn't reach the update server."]],
    ["available", [["Install version 0.4.2", false]], []],
    ["downloading", [["Cancel", false]], ["Downloading the update… 43%"]],
  ])("%s", (status, buttons, texts) => {
    const wrapper = area(status, 0.426);
    expect(
      wrapper.findAll("button").map((b) => [b.text(), b.attributes("disabled") !== undefined]),
    ).toEqual(buttons);
    expect(wrapper.findAll("span").map((s) => s.text())).toEqual(texts);
  });

  // Each failure says why, in both languages; only a server that did not
  // answer is "couldn't reach".
  it.each<[UpdateReason, string, string]>([
    ["unreachable", "Couldn't reach the update server.", "Kunde inte nå uppdateringsservern."],
    [
      "unverified",
      "The update couldn't be verified, so it wasn't installed.",
      "Uppdateringen kunde inte verifieras och installerades inte.",
    ],
    [
      "too-large",
      "The update is larger than an update may be, so it wasn't installed.",
      "Uppdateringen är större än en uppdatering får vara och installerades inte.",
    ],
    [
      "unwritable",
      "The update couldn't be written to the folder Corvastel runs from.",
      "Uppdateringen kunde inte skrivas till mappen som Corvastel körs från.",
    ],
    [
      "wrong-release",
      "The update isn't the version that was offered, or isn't newer than this one, so it wasn't installed.",
      "Uppdateringen är inte den version som erbjöds, eller inte nyare än den här, och installerades inte.",
    ],
  ])("an error of %s reads as such in English and Swedish", (reason, english, swedish) => {
    expect(shown(area("error", 0, "en", { reason }))).toEqual({
      buttons: ["Check for updates"],
      texts: [english],
    });
    expect(shown(area("error", 0, "sv", { reason })).texts).toEqual([swedish]);
  });

  it.each([
    ["en", "Corvastel 0.4.2 is available. Your system's package manager installs it."],
    ["sv", "Corvastel 0.4.2 finns. Systemets pakethanterare installerar den."],
  ] as const)(
    "names an update the package manager installs, without an install button (%s)",
    (locale, text) => {
      expect(shown(area("available", 0, locale, { installable: false }))).toEqual({
        buttons: [],
        texts: [text],
      });
    },
  );

  it("stops a download with its Cancel button", async () => {
    const wrapper = area("downloading", 0.2);
    await wrapper.find("button").trigger("click");
    expect(Object.keys(wrapper.emitted())).toContain("cancel");
  });

  it("dims the status texts", () => {
    expect(area("none").find("span").classes()).toContain("dim");
    expect(area("error").find("span").classes()).toContain("dim");
  });

  it("marks the install button as the primary one", () => {
    expect(area("available").find("button").classes()).toContain("primary");
    expect(area("idle").find("button").classes()).not.toContain("primary");
  });

  it.each([
    ["en", 0, "Downloading the update… 0%"],
    ["sv", 0.999, "Laddar ned uppdateringen… 100 %"],
  ] as const)("shows the progress in %s, rounded", (locale, progress, text) => {
    expect(area("downloading", progress, locale).find(".progress").text()).toBe(text);
  });

  it.each<[UpdateStatus, string]>([
    ["idle", "check"],
    ["none", "check"],
    ["error", "check"],
    ["available", "install"],
  ])("from %s a click asks to %s", async (status, request) => {
    const wrapper = area(status);
    await wrapper.find("button").trigger("click");
    expect(Object.keys(wrapper.emitted())).toContain(request);
  });

  it("a disabled check button asks for nothing", async () => {
    const wrapper = area("checking");
    await wrapper.find("button").trigger("click");
    expect(wrapper.emitted("check")).toBeUndefined();
  });
});
