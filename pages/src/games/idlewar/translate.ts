// Text look-up for the game: the locale's dictionary, else the Swedish one.
import { CONTENT, type ContentTexts } from "./contentTexts";
import type { Locale } from "./numberText";
import { TEXTS, type TextKey } from "./texts";

export function tr(locale: Locale, key: TextKey, values?: Record<string, unknown>): string {
  let text: string = (TEXTS[locale] ?? TEXTS.sv)[key] ?? TEXTS.sv[key] ?? key;
  if (values) {
    for (const [name, value] of Object.entries(values))
      text = text.split(`{${name}}`).join(String(value));
  }
  return text;
}

export function content(locale: Locale): ContentTexts {
  return CONTENT[locale] ?? CONTENT.sv;
}

/** Neuter Swedish bases take the rarity word's neuter form. */
const NEUTER_SV: Readonly<Record<string, boolean>> = { "0:0": true, "0:2": true, "1:2": true };
const RARITY_NEUTER_SV = ["Vanligt", "Sällsynt", "Episkt"];

export function itemName(locale: Locale, slot: number, base: number, rarity: number): string {
  const c = content(locale);
  const baseName = c.bases[slot]?.[base] ?? "";
  if (locale === "sv") {
    const word = NEUTER_SV[`${slot}:${base}`] ? RARITY_NEUTER_SV[rarity] : c.rarities[rarity];
    return `${word ?? ""} ${baseName}`;
  }
  return tr(locale, "itemName", { rarity: c.rarities[rarity] ?? "", base: baseName });
}

export function zoneName(locale: Locale, zone: number): string {
  return content(locale).zones[zone] ?? "";
}
