// Services that the host does not offer yet. Each fails with a clear message
// naming the service, so a caller's error path runs instead of a silent no-op.

export class UnavailableServiceError extends Error {
  constructor(service: string) {
    super(`${service} is not available in this build of Corvastel`);
    this.name = "UnavailableServiceError";
  }
}

function unavailable<T>(service: string): Promise<T> {
  return Promise.reject(new UnavailableServiceError(service));
}

export const autostart = {
  isEnabled: (): Promise<boolean> => unavailable("start with the session"),
  enable: (): Promise<void> => unavailable("start with the session"),
  disable: (): Promise<void> => unavailable("start with the session"),
};

export interface FolderPickerOptions {
  title?: string;
  defaultPath?: string;
}

/** Asks the user for a folder; resolves with its path, or null when cancelled. */
export function pickFolder(_options: FolderPickerOptions = {}): Promise<string | null> {
  return unavailable("folder picker");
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

/** Restarts the application process. */
export function relaunch(): Promise<void> {
  return unavailable("process restart");
}
