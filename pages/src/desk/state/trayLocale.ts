import { watchEffect } from "vue";
import { hostApi, resolveLocale, type Locale } from "../../shared";
import type { Desk } from "../state/deskOps";

/**
 * The primary window tells the tray its language once the settings are read,
 * and again whenever the language that the setting and the system give
 * changes. The tray's answer is not needed; a failure is ignored.
 */
export function followTrayLocale({ state }: Desk): void {
  let sent: Locale | null = null;
  watchEffect(() => {
    if (!state.settings.ready || state.deskDescription?.primary !== true) return;
    const locale = resolveLocale(String(state.settings.value.locale), state.systemLocale);
    if (locale === sent) return;
    sent = locale;
    hostApi.setTrayLocale(locale).catch(() => {});
  });
}
