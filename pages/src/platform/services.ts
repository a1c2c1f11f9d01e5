// The host's page-facing services. Those it does not offer yet fail with a
// clear message naming the service, so a caller's error path runs instead of
// a silent no-op.
import { invokeOperation } from "./invoke";

export class UnavailableServiceError extends Error {
  constructor(service: string) {
    super(`${service} is not available in this build of Corvastel`);
    this.name = "UnavailableServiceError";
  }
}

function unavailable<T>(service: string): Promise<T> {
  return Promise.reject(new UnavailableServiceError(service));
}

/** Start with the session: whether it is on, and turning it on or off. */
export const autostart = {
  isEnabled: (): Promise<boolean> => invokeOperation<boolean>("autostart", "is_enabled"),
  enable: async (): Promise<void> => {
    await invokeOperation<null>("autostart", "enable");
  },
  disable: async (): Promise<void> => {
    await invokeOperation<null>("autostart", "disable");
  },
};

export interface FolderPickerOptions {
  title?: string;
  defaultPath?: string;
}

/** Asks the user for a folder; resolves with its path, or null when cancelled. */
export async function pickFolder(options: FolderPickerOptions = {}): Promise<string | null> {
  const folder = await invokeOperation<unknown>("dialog", "open", {
    directory: true,
    title: options.title,
    defaultPath: options.defaultPath,
  });
  return typeof folder === "string" ? folder : null;
}

export type DownloadEvent =
  | { event: "Started"; data: { contentLength?: number } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

export interface Update {
  version: string;
  downloadAndInstall(onEvent?: (event: DownloadEvent) => void): Promise<void>;
}

/** Asks the update service for a newer version; null when there is none. */
export function checkUpdate(_options: { timeout: number }): Promise<Update | null> {
  return unavailable("updater");
}

/** Restarts the application process: documents are written, then it starts again. */
export async function relaunch(): Promise<void> {
  await invokeOperation<null>("process", "restart");
}
