// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from "vitest";
import { nextTick } from "vue";
import { appDataDir, autostart, getVersion, invoke, listen } from "../platform";
import { i18n } from "../shared";
import { createSettingsPage } from "./settingsPage";

vi.mock("../platform", () => ({
  invoke: vi.fn(),
  listen: vi.fn(async () => () => {}),
  currentLabel: () => "settings",
  getVersion: vi.fn(),
  appDataDir: vi.fn(),
  autostart: { isEnabled: vi.fn(), enable: vi.fn(), disable: vi.fn() },
}));

// The host as the page sees it: a stored settings document, the system's
// language and state, and the commands the page sent.
let stored: unknown = null;
let osLocale = "sv";
let systemFails = false;

const settle = () => new Promise<void>((resolve) => setTimeout(resolve, 0));
const sent = (command: string) =>
  vi
    .mocked(invoke)
    .mock.calls.filter(([name]) => name === command)
    .map(([, args]) => args);

beforeEach(() => {
  stored = null;
  osLocale = "sv";
  systemFails = false;
  vi.mocked(invoke).mockReset();
  vi.mocked(invoke).mockImplementation(async (command, args = {}) => {
    switch (command) {
      case "doc_get":
        return stored;
      case "doc_set":
        stored = args.value;
        return true;
      case "os_locale":
        return osLocale;
      case "get_system":
        if (systemFails) throw "no system";
        return { accent: "#112233", light: true, busy: false, low_power: false };
      case "set_tray_locale":
        return null;
      default:
        throw `unknown command ${command}`;
    }
  });
  vi.mocked(getVersion).mockResolvedValue("0.1.0");
  vi.mocked(appDataDir).mockReset().mockResolvedValue("/home/u/.local/config/se.tuvsen.corvastel");
  vi.mocked(autostart.isEnabled).mockReset().mockResolvedValue(false);
  vi.mocked(autostart.enable).mockReset().mockResolvedValue(undefined);
  vi.mocked(autostart.disable).mockReset().mockResolvedValue(undefined);
  vi.mocked(listen).mockClear();
});

describe("opening", () => {
  it("reads the system, its language, the version and the start-with-session state", async () => {
    vi.mocked(autostart.isEnabled).mockResolvedValue(true);
    const page = createSettingsPage();
    await settle();
    expect(page.state).toMatchObject({
      system: { accent: "#112233", light: true },
      osLocale: "sv",
      version: "0.1.0",
      autostart: true,
      dataDir: "/home/u/.local/config/se.tuvsen.corvastel",
      tab: "general",
    });
    expect(page.settings.ready).toBe(true);
  });

  it("names no documents folder when the host cannot say where it is", async () => {
    vi.mocked(appDataDir).mockRejectedValue("the application's data folder cannot be found");
    const page = createSettingsPage();
    await settle();
    expect(page.state.dataDir).toBe("");
    expect(page.state.version).toBe("0.1.0");
  });

  it("keeps the dark default without a system state, and the switch off when the service fails", async () => {
    systemFails = true;
    vi.mocked(autostart.isEnabled).mockRejectedValue("no service");
    const page = createSettingsPage();
    await settle();
    expect(page.state.system).toEqual({
      accent: null,
      light: false,
      busy: false,
      low_power: false,
    });
    expect(page.state.autostart).toBe(false);
  });

  it.each([
    ["auto", "sv", "sv", "Inställningar · Corvastel"],
    ["auto", "en", "en", "Settings · Corvastel"],
    ["en", "sv", "en", "Settings · Corvastel"],
  ])(
    "with locale %s on a %s system shows %s and titles the window",
    async (locale, os, shown, title) => {
      stored = { locale };
      osLocale = os;
      createSettingsPage();
      await settle();
      expect(i18n.locale).toBe(shown);
      expect(document.documentElement.lang).toBe(shown);
      expect(document.title).toBe(title);
    },
  );
});

describe("changing a setting", () => {
  it("writes the whole document with the one key changed", async () => {
    const page = createSettingsPage();
    await settle();
    page.set("glass", 0.6);
    expect(sent("doc_set")).toEqual([
      {
        name: "settings",
        value: expect.objectContaining({ glass: 0.6, theme: "auto", version: 1 }),
        broadcast: true,
      },
    ]);
    expect(sent("set_tray_locale")).toEqual([]);
  });

  it.each([
    ["en", "sv", "en"],
    ["auto", "sv", "sv"],
    ["auto", "de", "en"],
    ["sv", "en", "sv"],
  ])(
    "a language %s on a %s system goes to the tray as %s and relabels the page",
    async (locale, os, tray) => {
      osLocale = os;
      const page = createSettingsPage();
      await settle();
      page.set("locale", locale as "auto" | "sv" | "en");
      await nextTick();
      expect(sent("set_tray_locale")).toEqual([{ locale: tray }]);
      expect(i18n.locale).toBe(tray);
    },
  );
});

describe("start with the session", () => {
  it.each([
    [false, "enable"],
    [true, "disable"],
  ] as const)("from %s it calls %s, then takes the service's answer", async (before, call) => {
    vi.mocked(autostart.isEnabled).mockResolvedValue(before);
    const page = createSettingsPage();
    await settle();
    vi.mocked(autostart.isEnabled).mockResolvedValue(!before);
    await page.toggleAutostart();
    expect(autostart[call]).toHaveBeenCalledTimes(1);
    expect(page.state.autostart).toBe(!before);
  });

  it("stays as it was when turning it over fails", async () => {
    const page = createSettingsPage();
    await settle();
    vi.mocked(autostart.enable).mockRejectedValue("read-only folder");
    vi.mocked(autostart.isEnabled).mockClear();
    await page.toggleAutostart();
    expect(page.state.autostart).toBe(false);
    expect(autostart.isEnabled).not.toHaveBeenCalled();
  });
});
