import { inProductView } from "./invoke";

export { invoke, invokeOperation, type CommandArgs } from "./invoke";
export { listen, onEventsResumed, type UnlistenFn, type HostEvent } from "./events";
export { currentLabel, getVersion, appDataDir } from "./app";
export { bootInfo } from "./boot";
export {
  autostart,
  pickFolder,
  checkUpdate,
  cancelUpdate,
  relaunch,
  UPDATER_INSTALL_EVENT,
  type InstallReport,
  UnavailableServiceError,
  type Update,
  type DownloadEvent,
  type FolderPickerOptions,
} from "./services";

/**
 * The address under which the host serves shell icons: in the product's own
 * web view a URI scheme of the view's, which the host answers without a
 * loopback connection; in another browser (the end-to-end build) the
 * bridge's path.
 */
export const ICON_BASE = inProductView() ? "cvicon:/cvicon/" : "/cvicon/";

/**
 * Whether the host answers commands in the order they were sent: the
 * product's message channel delivers them in order to the host, which answers
 * one after the other; requests over HTTP (the end-to-end build) may overtake
 * each other.
 */
export const COMMANDS_IN_ORDER = inProductView();
