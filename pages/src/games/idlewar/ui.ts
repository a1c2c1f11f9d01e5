// The view's texts for its components: one object per view, given to every
// child, that follows the view's locale.
import { inject, type InjectionKey } from "vue";
import type { ContentTexts } from "./contentTexts";
import { numberText, percentText, type Locale } from "./numberText";
import type { IdleWarItem } from "./save";
import type { TextKey } from "./texts";
import { content, itemName, tr } from "./translate";

export interface Ui {
  locale: Locale;
  t(key: TextKey, values?: Record<string, unknown>): string;
  n(value: number): string;
  pct(fraction: number, decimals?: number): string;
  c(): ContentTexts;
  itemName(item: IdleWarItem): string;
}

export function makeUi(locale: () => Locale): Ui {
  return {
    get locale() {
      return locale();
    },
    t: (key, values) => tr(locale(), key, values),
    n: (value) => numberText(value, locale()),
    pct: (fraction, decimals = 0) => percentText(fraction, locale(), decimals),
    c: () => content(locale()),
    itemName: (item) => itemName(locale(), item.slot, item.base, item.rarity),
  };
}

export const UI: InjectionKey<Ui> = Symbol("idlewar-ui");

export function useUi(): Ui {
  const ui = inject(UI);
  if (!ui) throw new Error("idle war texts missing");
  return ui;
}
