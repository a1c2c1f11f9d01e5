// A stand-in for the host behind the page platform library, for the desk's
// component tests: documents, answers to commands and events to deliver.
import type { HostEvent } from "../../platform";
import type { DeskInfo, FolderEntry, KnownFolders, SystemState } from "../../shared";

type Handler = (event: HostEvent<unknown>) => void;
type Answer = (args: Record<string, unknown>) => unknown;

export const DESKTOP = "/home/ada/Desktop";

export interface FakeHost {
  label: string;
  deskInfo: DeskInfo | null;
  folders: KnownFolders;
  system: SystemState;
  osLocale: string;
  desktop: FolderEntry[];
  /** Folder listings by path; a path not here answers "not-a-folder". */
  listings: Map<string, FolderEntry[]>;
  documents: Map<string, unknown>;
  /** Answers that replace the defaults, by command. */
  answers: Map<string, Answer>;
  calls: { command: string; args: Record<string, unknown> }[];
  listeners: Map<string, Set<Handler>>;
  /** Told when the event channel works again after it was lost. */
  resumed: Set<() => void>;
  emit(event: string, payload: unknown): void;
  /** The event channel comes back after it was lost. */
  resumeEvents(): void;
  callsOf(command: string): Record<string, unknown>[];
  reset(): void;
}

function deskInfo(overrides: Partial<DeskInfo> = {}): DeskInfo {
  return {
    index: 0,
    name: "DUMMY0",
    scale: 1,
    width: 1280,
    height: 720,
    primary: true,
    count: 1,
    setup: "",
    ...overrides,
  };
}

export { deskInfo };

export const host: FakeHost = {
  label: "desk-0",
  deskInfo: deskInfo(),
  folders: {
    desktop: DESKTOP,
    public_desktop: "",
    downloads: "/home/ada/Downloads",
    documents: "/home/ada/Documents",
    pictures: "/home/ada/Pictures",
    home: "/home/ada",
  },
  system: { accent: "#3366cc", light: false, busy: false, low_power: false },
  osLocale: "en",
  desktop: [],
  listings: new Map(),
  documents: new Map(),
  answers: new Map(),
  calls: [],
  listeners: new Map(),
  resumed: new Set(),
  emit(event, payload) {
    for (const handler of host.listeners.get(event) ?? []) handler({ event, payload });
  },
  resumeEvents() {
    for (const fn of host.resumed) fn();
  },
  callsOf(command) {
    return host.calls.filter((call) => call.command === command).map((call) => call.args);
  },
  reset() {
    host.label = "desk-0";
    host.deskInfo = deskInfo();
    host.system = { accent: "#3366cc", light: false, busy: false, low_power: false };
    host.osLocale = "en";
    host.desktop = [];
    host.listings.clear();
    host.documents.clear();
    host.answers.clear();
    host.calls = [];
    host.listeners.clear();
    host.resumed.clear();
  },
};

const plain = <T>(value: T): T => (value === undefined ? value : JSON.parse(JSON.stringify(value)));

const defaults: Record<string, Answer> = {
  desk_info: () => host.deskInfo,
  get_folders: () => host.folders,
  get_system: () => host.system,
  os_locale: () => host.osLocale,
  list_desktop: () => host.desktop,
  list_folder: ({ path }) => {
    const listing = host.listings.get(path as string);
    if (!listing) throw "not-a-folder";
    return listing;
  },
  watch_set: () => null,
  open_item: () => true,
  // The folder picker: the folder chosen, or null for a cancel.
  "dialog:open": () => null,
  windows_icons_hidden: () => true,
  desk_backdrop: () => ({ mode: "composited", see_through: true, picture: null, glass: null }),
  desk_cover: () => ({ covered: [], screen_off: false }),
  set_desk_opaque: () => null,
  doc_get: ({ name }) => host.documents.get(name as string) ?? null,
  doc_set: ({ name, value }) => {
    host.documents.set(name as string, value);
    return true;
  },
};

/** The page platform library as the tests replace it. */
export const platformMock = {
  ICON_BASE: "/cvicon/",
  COMMANDS_IN_ORDER: true,
  UPDATER_INSTALL_EVENT: "updater-install",
  currentLabel: () => host.label,
  async invoke(command: string, args: Record<string, unknown> = {}): Promise<unknown> {
    host.calls.push({ command, args: plain(args) });
    const answer = host.answers.get(command) ?? defaults[command];
    if (!answer) throw `unknown command ${command}`;
    // An answer may come later, as the host's does to a long command.
    return plain(await answer(args));
  },
  pickFolder: (options: Record<string, unknown> = {}) =>
    platformMock.invoke("dialog:open", options) as Promise<string | null>,
  async listen(event: string, handler: Handler): Promise<() => void> {
    let set = host.listeners.get(event);
    if (!set) host.listeners.set(event, (set = new Set()));
    set.add(handler);
    return () => set.delete(handler);
  },
  onEventsResumed(fn: () => void): () => void {
    host.resumed.add(fn);
    return () => host.resumed.delete(fn);
  },
};

/** Lets every answer and the redraw that follows it happen. */
export async function settle(): Promise<void> {
  for (let i = 0; i < 5; i++) await new Promise<void>((resolve) => setTimeout(resolve, 0));
}
