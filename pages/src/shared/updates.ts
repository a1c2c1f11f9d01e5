import { reactive } from "vue";
import {
  cancelUpdate as cancelDownload,
  checkUpdate,
  listen,
  relaunch,
  UPDATER_INSTALL_EVENT,
  type InstallReport,
  type UnlistenFn,
  type Update,
} from "../platform";
import { CANCELLED, reasonOf, updateReason, type UpdateReason } from "./updateReasons";

export type UpdateStatus = "idle" | "checking" | "available" | "none" | "error" | "downloading";

export interface UpdateState {
  status: UpdateStatus;
  /** The version offered by the last successful check. */
  version: string;
  /** Download progress from 0 to 1. */
  progress: number;
  /** Why the last check or installation failed; meaningful while the status is "error". */
  reason: UpdateReason;
  /** Whether the offered version can be installed by the program itself. */
  installable: boolean;
}

export const updateState = reactive<UpdateState>({
  status: "idle",
  version: "",
  progress: 0,
  reason: "failed",
  installable: true,
});

const CHECK_TIMEOUT_MS = 15_000;

// The update that the last successful check offered. A failed check keeps it,
// so the update can still be installed afterwards.
let pending: Update | null = null;
// Whether this page runs a download of its own; its progress then comes with
// its own call, not from the reports meant for the other windows.
let downloadingHere = false;

function busy(): boolean {
  return updateState.status === "checking" || updateState.status === "downloading";
}

function failed(error: unknown): void {
  const reason = updateReason(error);
  if (reason === CANCELLED) {
    // Stopped by the user: the offer stands as it was.
    updateState.status = pending ? "available" : "idle";
    return;
  }
  updateState.status = "error";
  updateState.reason = reason;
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
      updateState.installable = update.installable !== false;
      return update.version;
    }
    pending = null;
    updateState.status = "none";
    return null;
  } catch (error) {
    failed(error);
    return null;
  }
}

/**
 * Downloads and installs the pending update, then restarts the application.
 * An update that the system's package manager installs is not downloaded.
 */
export async function installUpdate(): Promise<void> {
  // A second install of the same package while one is running would only race it.
  if (pending === null || pending.installable === false || updateState.status === "downloading")
    return;
  const update = pending;
  updateState.status = "downloading";
  updateState.progress = 0;
  downloadingHere = true;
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
  } catch (error) {
    failed(error);
  } finally {
    downloadingHere = false;
  }
}

/** Stops the download under way, wherever it was started; its partial file is removed. */
export async function cancelUpdate(): Promise<void> {
  if (updateState.status !== "downloading") return;
  try {
    await cancelDownload();
  } catch {
    // The download goes on and ends as it will.
  }
}

/**
 * Follows an installation started in another window, so that this page shows
 * its progress and how it ended: a failure with its reason, a stop as the
 * offer it was. A success ends in the restart.
 */
export function applyInstallReport(report: InstallReport): void {
  if (downloadingHere) return;
  switch (report.state) {
    case "downloading":
    case "installed":
      updateState.status = "downloading";
      updateState.version = report.version;
      updateState.progress =
        report.total !== null && report.total !== 0 ? report.received / report.total : 0;
      return;
    case "failed":
      updateState.status = "error";
      updateState.version = report.version;
      updateState.reason = reasonOf(report.reason);
      return;
    case "cancelled":
      updateState.status = pending ? "available" : "idle";
      return;
  }
}

/** Listens to the host's installation reports for the page's life. */
export function followInstalls(): Promise<UnlistenFn> {
  return listen<InstallReport>(UPDATER_INSTALL_EVENT, ({ payload }) => applyInstallReport(payload));
}
