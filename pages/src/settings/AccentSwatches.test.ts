// @vitest-environment happy-dom
import { describe, expect, it } from "vitest";
import { mount } from "@vue/test-utils";
import { i18n } from "../shared";
import AccentSwatches from "./AccentSwatches.vue";

function swatches(value: string, systemAccent: string | null) {
  return mount(AccentSwatches, { props: { value, systemAccent } });
}

// The colour of a swatch as its inline style gives it.
function colourOf(button: { attributes(name: string): string | undefined }): string | undefined {
  return /background:\s*([^;]+)/.exec(button.attributes("style") ?? "")?.[1]?.trim();
}

describe("AccentSwatches", () => {
  it("offers the system's accent first, then the seven colours, each named by its entry", () => {
    const names = swatches("windows", null)
      .findAll("button")
      .map((b) => b.attributes("aria-label"));
    expect(names).toEqual([
      "windows",
      "#6e8cff",
      "#3fb8af",
      "#5ac466",
      "#f2b33d",
      "#ef6f53",
      "#e5568f",
      "#9b6cf0",
    ]);
  });

  it.each([
    ["the system's accent", "#d04a7b", "#d04a7b"],
    ["the fallback without one", null, "#6e8cff"],
  ])("the windows swatch shows %s", (_case, system, shown) => {
    const windows = swatches("#3fb8af", system).find('[aria-label="windows"]');
    expect(colourOf(windows)).toBe(shown);
    expect(windows.text()).toBe("⊞");
  });

  it("gives the windows swatch its text as tooltip and every other its colour", () => {
    i18n.locale = "en";
    const buttons = swatches("windows", null).findAll("button");
    expect(buttons[0]?.attributes("title")).toBe("The system's accent colour");
    expect(buttons.slice(1).map((b) => b.attributes("title"))).toEqual(
      buttons.slice(1).map((b) => b.attributes("aria-label")),
    );
    expect(buttons.slice(1).map((b) => b.text())).toEqual(Array(7).fill(""));
    expect(buttons[3] && colourOf(buttons[3])).toBe("#5ac466");
  });

  it.each(["windows", "#f2b33d"])("marks only the swatch of the setting %s", (value) => {
    const marked = swatches(value, null)
      .findAll("button.marked")
      .map((b) => b.attributes("aria-label"));
    expect(marked).toEqual([value]);
  });

  it("marks none for a colour it does not offer", () => {
    expect(swatches("#123456", null).findAll("button.marked")).toHaveLength(0);
  });

  it("writes the clicked entry", async () => {
    const wrapper = swatches("windows", "#000000");
    await wrapper.find('[aria-label="#e5568f"]').trigger("click");
    await wrapper.find('[aria-label="windows"]').trigger("click");
    expect(wrapper.emitted("change")).toEqual([["#e5568f"], ["windows"]]);
  });
});
