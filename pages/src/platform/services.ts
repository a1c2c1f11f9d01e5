// The host's page-facing services. Those it does not offer yet fail with a
// clear message naming the service, so a caller's error path runs instead of
// a silent no-op.
import { listen } from "./events";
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
  /**
   * Whether this program may replace its own executable; an install the
   * system's packages own (a folder the user may not write) may not.
   */
  installable?: boolean;
  downloadAndInstall(onEvent?: (event: DownloadEvent) => void): Promise<void>;
}

/** What the host answers to a check that found a newer version. */
interface UpdateOffer {
  rid: number;
  version: string;
  installable?: boolean;
}

/** One frame of a download's progress, for the channel the page named. */
interface DownloadFrame {
  channel: string;
  event: DownloadEvent["event"];
  data?: unknown;
}

/** The event on which the host reports a download's progress to the window that asked. */
export const UPDATER_DOWNLOAD_EVENT = "updater-download";

let channelCount = 0;

// How long a successful installation waits for its "Finished" event.
const FINISHED_GRACE_MS = 5_000;

const delay = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

function toDownloadEvent(frame: DownloadFrame): DownloadEvent | undefined {
  const data = (typeof frame.data === "object" && frame.data !== null ? frame.data : {}) as {
    contentLength?: unknown;
    chunkLength?: unknown;
  };
  switch (frame.event) {
    case "Started":
      return {
        event: "Started",
        data: typeof data.contentLength === "number" ? { contentLength: data.contentLength } : {},
      };
    case "Progress":
      return typeof data.chunkLength === "number"
        ? { event: "Progress", data: { chunkLength: data.chunkLength } }
        : undefined;
    case "Finished":
      return { event: "Finished" };
    default:
      return undefined;
  }
}

function updateOf(offer: UpdateOffer, timeout: number): Update {
  return {
    version: offer.version,
    installable: offer.installable !== false,
    async downloadAndInstall(onEvent) {
      const channel = `${Date.now().toString(36)}-${++channelCount}`;
      let finished: () => void = () => {};
      const finishedSeen = new Promise<void>((resolve) => (finished = resolve));
      // Listen first: the host reports progress only to listeners already in place.
      const unlisten = await listen<DownloadFrame>(UPDATER_DOWNLOAD_EVENT, ({ payload }) => {
        if (payload.channel !== channel) return;
        const event = toDownloadEvent(payload);
        if (event) onEvent?.(event);
        if (event?.event === "Finished") finished();
      });
      try {
        await invokeOperation<null>("updater", "download_and_install", {
          rid: offer.rid,
          channel,
          timeout,
        });
        // The answer and the events travel apart; the host sends "Finished"
        // before it answers, so the caller hears every event before it
        // restarts. Should the event never come, the answer stands alone.
        await Promise.race([finishedSeen, delay(FINISHED_GRACE_MS)]);
      } finally {
        unlisten();
      }
    },
  };
}

/** Asks the update service for a newer version; null when there is none. */
export async function checkUpdate(options: { timeout: number }): Promise<Update | null> {
  const offer = await invokeOperation<UpdateOffer | null>("updater", "check", {
    timeout: options.timeout,
  });
  return offer === null ? null : updateOf(offer, options.timeout);
}

/** Stops the download under way, its partial file removed; false when none runs. */
export async function cancelUpdate(): Promise<boolean> {
  return (await invokeOperation<boolean>("updater", "cancel")) === true;
}

/** How an installation goes, told to every window wherever it was started. */
export interface InstallReport {
  version: string;
  state: "downloading" | "installed" | "failed" | "cancelled";
  received: number;
  total: number | null;
  /** The reason's word, on "failed". */
  reason?: string;
}

/** The event of the installation reports. */
export const UPDATER_INSTALL_EVENT = "updater-install";

/** Restarts the application process: documents are written, then it starts again. */
export async function relaunch(): Promise<void> {
  await invokeOperation<null>("process", "restart");
}
