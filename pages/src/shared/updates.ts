import { reactive } from "vue";
import { checkUpdate, relaunch, type Update } from "../platform";

export type UpdateStatus = "idle" | "checking" | "available" | "none" | "error" | "downloading";

export interface UpdateState {
  status: UpdateStatus;
  /** The version offered by the last successful check. */
  version: string;
  /** Download progress from 0 to 1. */
  progress: number;
}

export const updateState = reactive<UpdateState>({ status: "idle", version: "", progress: 0 });

const CHECK_TIMEOUT_MS = 15_000;

// The update that the last successful check offered. A failed check keeps it,
// so the update can still be installed afterwards.
let pending: Update | null = null;

function busy(): boolean {
  return updateState.status === "checking" || updateState.status === "downloading";
}

/** Asks for a newer version; gives its version text, or null when there is none or the check fails. */
export async function checkForUpdate(): Promise<string | null> {
  if (busy()) return null;
  updateState.status = "checking";
  try {
    const update = await checkUpdate({ timeout: CHECK_TIMEOUT_MS });
    if (update) {
      pending = update;
      updateState.status = "available";
      updateState.version = update.version;
      return update.version;
    }
    pending = null;
    updateState.status = "none";
    return null;
  } catch {
    updateState.status = "error";
    return null;
  }
}

/** Downloads and installs the pending update, then restarts the application. */
export async function installUpdate(): Promise<void> {
  // A second install of the same package while one is running would only race it.
  if (pending === null || updateState.status === "downloading") return;
  const update = pending;
  updateState.status = "downloading";
  updateState.progress = 0;
  let total = 0;
  let received = 0;
  try {
    await update.downloadAndInstall((event) => {
      if (event.event === "Started") {
        total = event.data.contentLength ?? 0;
      } else if (event.event === "Progress") {
        received += event.data.chunkLength;
        updateState.progress = total !== 0 ? received / total : 0;
      }
    });
    await relaunch();
  } catch {
    updateState.status = "error";
  }
}
