import { onBeforeUnmount, onMounted, watch } from "vue";
import {
  checkForUpdate,
  followInstalls,
  REASON_KEYS,
  translate,
  updateState,
  type UpdateState,
} from "../../shared";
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

/**
 * The update checks of a mounted page. An installation started in another
 * window (the settings window) shows in the primary window's notice too, as
 * it goes and as it ends, even once that window is closed; one that was
 * stopped with no offer of this page's own behind it takes the notice away.
 */
export function useUpdateChecks(desk: Desk): void {
  let stop = () => {};
  let following: Promise<() => void> | undefined;
  onMounted(() => {
    stop = scheduleUpdateChecks(desk);
    following = followInstalls().catch(() => () => {});
  });
  onBeforeUnmount(() => {
    stop();
    void following?.then((unfollow) => unfollow());
  });
  watch(
    () => updateState.status,
    (status) => {
      if (status === "downloading" && desk.view.monitor.value.primary)
        desk.state.updateShown = true;
      else if (status === "idle") desk.state.updateShown = false;
    },
  );
}

/**
 * The notice's text: the download's progress while it runs, why it failed
 * when it did, else the version offered, for the package manager to install
 * where the program may not replace itself.
 */
export function updateText(update: Readonly<UpdateState>): string {
  switch (update.status) {
    case "downloading":
      return translate("update.downloading", { p: Math.round(update.progress * 100) });
    case "error":
      return translate(REASON_KEYS[update.reason]);
    default:
      return translate(update.installable ? "update.available" : "update.managed", {
        v: update.version,
      });
  }
}

export type UpdateButton = "now" | "later" | "cancel";

/**
 * An update ready to install can be taken or put off, one for the package
 * manager only put off; a download can be stopped; a failed one shows no
 * buttons.
 */
export function updateButtons(update: Readonly<UpdateState>): UpdateButton[] {
  if (update.status === "available") return update.installable ? ["now", "later"] : ["later"];
  if (update.status === "downloading") return ["cancel"];
  return [];
}
