// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { mount } from "@vue/test-utils";
import { i18n, type UpdateStatus } from "../shared";
import UpdateArea from "./UpdateArea.vue";

function area(status: UpdateStatus, progress = 0, locale: "sv" | "en" = "en") {
  i18n.locale = locale;
  return mount(UpdateArea, { props: { status, version: "0.4.2", progress } });
}

describe("UpdateArea", () => {
  // What the area shows by status: its buttons (text, disabled) and its texts.
  it.each<[UpdateStatus, [string, boolean][], string[]]>([
    ["idle", [["Check for updates", false]], []],
    ["checking", [["Check for updates", true]], []],
    ["none", [["Check for updates", false]], ["You have the latest version."]],
    ["error", [["Check for updates", false]], ["Couldn't reach the update server."]],
    ["available", [["Install version 0.4.2", false]], []],
    ["downloading", [], ["Downloading the update… 43%"]],
  ])("%s", (status, buttons, texts) => {
    const wrapper = area(status, 0.426);
    expect(
      wrapper.findAll("button").map((b) => [b.text(), b.attributes("disabled") !== undefined]),
    ).toEqual(buttons);
    expect(wrapper.findAll("span").map((s) => s.text())).toEqual(texts);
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
    expect(area("downloading", progress, locale).text()).toBe(text);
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
