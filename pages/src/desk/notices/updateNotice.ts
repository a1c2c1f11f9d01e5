import { onBeforeUnmount, onMounted } from "vue";
import { checkForUpdate, translate, type UpdateState } from "../../shared";
import type { Desk } from "../state/deskOps";

/** The first check waits this long after the page is mounted, in ms. */
export const FIRST_CHECK_MS = 90_000;
/** Then it repeats once a day. */
export const CHECK_EVERY_MS = 86_400_000;

/**
 * One check, on the primary window only and only while the setting allows
 * it; a version found shows the update notice again, even after "Later".
 */
export async function checkNow({ state, view }: Desk): Promise<void> {
  if (!view.monitor.value.primary || state.settings.value.autoUpdate !== true) return;
  const version = await checkForUpdate();
  if (version !== null) state.updateShown = true;
}

/**
 * Every page starts both timers; each firing decides for itself whether it
 * may check, so a window that becomes primary or a setting switched on later
 * is followed. Both end with the page.
 */
export function scheduleUpdateChecks(desk: Desk): () => void {
  const first = setTimeout(() => void checkNow(desk), FIRST_CHECK_MS);
  const daily = setInterval(() => void checkNow(desk), CHECK_EVERY_MS);
  return () => {
    clearTimeout(first);
    clearInterval(daily);
  };
}

/** The update checks of a mounted page. */
export function useUpdateChecks(desk: Desk): void {
  let stop = () => {};
  onMounted(() => (stop = scheduleUpdateChecks(desk)));
  onBeforeUnmount(() => stop());
}

/** The notice's text: the download's progress while it runs, else the version offered. */
export function updateText(update: Readonly<UpdateState>): string {
  return update.status === "downloading"
    ? translate("update.downloading", { p: Math.round(update.progress * 100) })
    : translate("update.available", { v: update.version });
}

/** Only an update ready to install can be taken or put off; a failed one shows no buttons. */
export function updateButtons(update: Readonly<UpdateState>): boolean {
  return update.status === "available";
}
