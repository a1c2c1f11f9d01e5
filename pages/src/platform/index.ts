export { invoke, invokeOperation, type CommandArgs } from "./invoke";
export { listen, type UnlistenFn, type HostEvent } from "./events";
export { currentLabel, getVersion } from "./app";
export { bootInfo } from "./boot";
export {
  autostart,
  pickFolder,
  checkUpdate,
  relaunch,
  UnavailableServiceError,
  type Update,
  type DownloadEvent,
  type FolderPickerOptions,
} from "./services";

/** The address under which the host serves shell icons. */
export const ICON_BASE = "/cvicon/";
