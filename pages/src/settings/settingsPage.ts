import { reactive, watch, watchEffect } from "vue";
import { appDataDir, autostart, getVersion } from "../platform";
import {
  createDocStore,
  hostApi,
  i18n,
  normalizeSettings,
  resolveLocale,
  translate,
  type DocStore,
  type SettingsDoc,
  type SystemState,
} from "../shared";
import type { Tab } from "./tabs";

/** What the settings page shows besides the document: read once when it opens. */
export interface SettingsPageState {
  system: SystemState;
  osLocale: string;
  version: string;
  autostart: boolean;
  /** Where the documents are kept, as the host says; "" until it has. */
  dataDir: string;
  tab: Tab;
}

/** Writes one key of the settings document. */
export type SetSetting = <K extends keyof SettingsDoc>(key: K, value: SettingsDoc[K]) => void;

export interface SettingsPage {
  readonly settings: DocStore<SettingsDoc>;
  readonly state: SettingsPageState;
  /** Writes one key of the settings document; a new language also goes to the tray. */
  readonly set: SetSetting;
  /** Turns start with the session over, then takes the service's word for the new state. */
  toggleAutostart(): Promise<void>;
}

/** The system state the page assumes until (or unless) the host tells it. */
const DEFAULT_SYSTEM: Readonly<SystemState> = Object.freeze({
  accent: null,
  light: false,
  busy: false,
  low_power: false,
});

/**
 * Opens the page: the settings store, the system state (not awaited), then
 * one after the other the system language, the version and whether the
 * program starts with the session.
 */
export function createSettingsPage(): SettingsPage {
  const settings = createDocStore("settings", normalizeSettings);
  const state = reactive<SettingsPageState>({
    system: { ...DEFAULT_SYSTEM },
    osLocale: "sv",
    version: "",
    autostart: false,
    dataDir: "",
    tab: "general",
  });

  hostApi.system().then(
    (system) => (state.system = system),
    () => {
      // Keep the dark default and the fallback accent.
    },
  );
  void (async () => {
    try {
      state.osLocale = await hostApi.osLocale();
    } catch {
      // Swedish, as before the answer.
    }
    try {
      state.version = await getVersion();
    } catch {
      // No version to show.
    }
    try {
      state.autostart = await autostart.isEnabled();
    } catch {
      state.autostart = false;
    }
    try {
      state.dataDir = await appDataDir();
    } catch {
      // The about tab names no folder.
    }
  })();

  watch(
    () => [settings.value.locale, state.osLocale] as const,
    ([locale, osLocale]) => {
      i18n.locale = resolveLocale(locale, osLocale);
      document.documentElement.lang = i18n.locale;
    },
    { immediate: true },
  );
  watchEffect(() => {
    document.title = `${translate("settings.title")} · Corvastel`;
  });

  return {
    settings,
    state,
    set(key, value) {
      settings.update((doc) => {
        doc[key] = value;
      });
      if (key === "locale") {
        hostApi.setTrayLocale(resolveLocale(String(value), state.osLocale)).catch(() => {});
      }
    },
    async toggleAutostart() {
      try {
        if (state.autostart) await autostart.disable();
        else await autostart.enable();
      } catch {
        // Nothing is reported and the switch stays as it was.
        return;
      }
      try {
        state.autostart = await autostart.isEnabled();
      } catch {
        // The last known state stays.
      }
    },
  };
}
