// @vitest-environment happy-dom
import { describe, expect, it, vi } from "vitest";
import { mount } from "@vue/test-utils";
import type { Component } from "vue";
import { DEFAULT_SETTINGS, i18n, type SettingsDoc } from "../shared";
import DesktopTab from "./DesktopTab.vue";
import GeneralTab from "./GeneralTab.vue";
import LookTab from "./LookTab.vue";

vi.mock("../platform", () => ({
  invoke: vi.fn(),
  listen: vi.fn(),
  currentLabel: () => "settings",
}));

function mountTab(tab: Component, settings: Partial<SettingsDoc> = {}) {
  const set = vi.fn();
  const wrapper = mount(tab, {
    props: {
      settings: { ...DEFAULT_SETTINGS, ...settings },
      set,
      autostart: false,
      systemAccent: null,
    },
  });
  return { wrapper, set };
}

// Each tab's rows in their order: the row's label key and the control's name.
describe.each<[string, Component, [string, string][]]>([
  [
    "general",
    GeneralTab,
    [
      ["settings.language", "locale"],
      ["settings.autostart", "autostart"],
      ["settings.pauseFullscreen", "pauseFullscreen"],
      ["settings.autoUpdate", "autoUpdate"],
    ],
  ],
  [
    "look",
    LookTab,
    [
      ["settings.theme", "theme"],
      ["settings.accent", ""],
      ["settings.glass", "glass"],
      ["settings.iconSize", "iconSize"],
      ["settings.labelShadow", "labelShadow"],
    ],
  ],
  [
    "desktop",
    DesktopTab,
    [
      ["settings.dblClick", "dblClick"],
      ["settings.snap", "snap"],
    ],
  ],
])("the %s tab", (_name, tab, rows) => {
  it("has one labelled row per setting, in order", () => {
    i18n.locale = "en";
    const { wrapper } = mountTab(tab);
    const shown = wrapper.findAll(".row").map((row) => {
      const control = row.find("[aria-label]:not(.swatch)");
      return [
        row.attributes("data-setting"),
        control.exists() ? control.attributes("aria-label") : undefined,
      ];
    });
    expect(shown).toEqual(rows.map(([key, name]) => [key, name || undefined]));
    // Every label is a real text, not a key.
    for (const label of wrapper.findAll(".row .label"))
      expect(label.text()).not.toMatch(/^settings\./);
  });
});

describe("choices", () => {
  it.each<[keyof SettingsDoc, Component, string[], string]>([
    ["locale", GeneralTab, ["auto", "sv", "en"], "en"],
    ["theme", LookTab, ["auto", "dark", "light"], "light"],
    ["iconSize", LookTab, ["small", "medium", "large"], "large"],
    ["dblClick", DesktopTab, ["toggle", "none"], "none"],
  ])(
    "%s offers its values, shows the setting and writes the pick",
    async (key, tab, values, pick) => {
      const name = key;
      const { wrapper, set } = mountTab(tab);
      const select = wrapper.find<HTMLSelectElement>(`select[aria-label="${name}"]`);
      expect(select.findAll("option").map((o) => o.attributes("value"))).toEqual(values);
      expect(select.element.value).toBe(DEFAULT_SETTINGS[key]);
      await select.setValue(pick);
      expect(set).toHaveBeenCalledWith(key, pick);
    },
  );

  it("names the languages in their own language whatever the page's", () => {
    i18n.locale = "en";
    const { wrapper } = mountTab(GeneralTab);
    expect(wrapper.findAll('select[aria-label="locale"] option').map((o) => o.text())).toEqual([
      "System language",
      "Svenska",
      "English",
    ]);
  });
});

describe("switches", () => {
  it.each<[keyof SettingsDoc, Component]>([
    ["pauseFullscreen", GeneralTab],
    ["autoUpdate", GeneralTab],
    ["labelShadow", LookTab],
    ["snap", DesktopTab],
  ])("%s shows the setting and writes its opposite", async (key, tab) => {
    for (const on of [true, false]) {
      const { wrapper, set } = mountTab(tab, { [key]: on });
      const control = wrapper.find(`[role="switch"][aria-label="${key}"]`);
      expect(control.attributes("aria-checked")).toBe(String(on));
      await control.trigger("click");
      expect(set).toHaveBeenCalledWith(key, !on);
    }
  });

  it("the start-with-session switch shows the service's state and asks to turn it over, writing nothing", async () => {
    const set = vi.fn();
    const wrapper = mount(GeneralTab, {
      props: { settings: { ...DEFAULT_SETTINGS }, set, autostart: true },
    });
    const control = wrapper.find('[aria-label="autostart"]');
    expect(control.attributes("aria-checked")).toBe("true");
    await control.trigger("click");
    expect(wrapper.emitted("toggleAutostart")).toHaveLength(1);
    expect(set).not.toHaveBeenCalled();
  });
});

describe("the glass slider", () => {
  it("runs from 0.15 to 0.95 in steps of 0.05 and writes each step as a short number", async () => {
    const { wrapper, set } = mountTab(LookTab, { glass: 0.55 });
    const slider = wrapper.find<HTMLInputElement>('input[type="range"]');
    expect([slider.attributes("min"), slider.attributes("max"), slider.attributes("step")]).toEqual(
      ["0.15", "0.95", "0.05"],
    );
    expect(slider.element.value).toBe("0.55");
    for (const text of ["0.6000000000000001", "0.65", "0.7"]) {
      slider.element.value = text;
      await slider.trigger("input");
    }
    expect(set.mock.calls).toEqual([
      ["glass", 0.6],
      ["glass", 0.65],
      ["glass", 0.7],
    ]);
  });
});
