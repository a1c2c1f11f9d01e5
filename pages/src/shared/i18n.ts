import { reactive } from "vue";
import { en } from "./dictionaries/en";
import { sv } from "./dictionaries/sv";

export type Locale = "sv" | "en";

/** The page's current language; texts drawn before it changes show Swedish. */
export const i18n = reactive<{ locale: Locale }>({ locale: "sv" });

export const DICTIONARIES: Readonly<Record<Locale, Readonly<Record<string, string>>>> = {
  sv,
  en,
};

// Keys are often composed at run time ("auto." + a category), so look-ups
// must not reach inherited members such as "constructor".
function lookUp(dictionary: Readonly<Record<string, string>> | undefined, key: string) {
  return dictionary !== undefined && Object.hasOwn(dictionary, key) ? dictionary[key] : undefined;
}

/**
 * The text of a key in the current language, else in Swedish, else the key
 * itself. Each "{name}" is replaced by its value; unknown placeholders stay.
 */
export function translate(key: string, values?: Readonly<Record<string, unknown>>): string {
  let text = lookUp(DICTIONARIES[i18n.locale], key) ?? lookUp(DICTIONARIES.sv, key) ?? key;
  if (values) {
    for (const [name, value] of Object.entries(values)) {
      text = text.split(`{${name}}`).join(String(value));
    }
  }
  return text;
}

/** The language to show: an explicit setting wins, "auto" follows the system. */
export function resolveLocale(setting: string, osLocale: string): Locale {
  if (setting === "sv" || setting === "en") return setting;
  return osLocale === "sv" ? "sv" : "en";
}
