// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type VueWrapper } from "@vue/test-utils";
import type { DownloadEvent, Update } from "../../platform";
import { i18n, updateState } from "../../shared";
import DeskPage from "../DeskPage.vue";
import { CHECK_EVERY_MS, FIRST_CHECK_MS } from "./updateNotice";
import { deskInfo, host } from "../testing/testHost";

const updater = vi.hoisted(() => ({
  checkUpdate: vi.fn(),
  relaunch: vi.fn(),
  cancelUpdate: vi.fn(),
}));
vi.mock("../../platform", async () => ({
  ...(await import("../testing/testHost")).platformMock,
  ...updater,
}));

let wrapper: VueWrapper | undefined;

// The page's answers arrive through timers of 0 ms, which the fake clock runs.
async function settle(): Promise<void> {
  for (let i = 0; i < 5; i++) await vi.advanceTimersByTimeAsync(0);
}

async function mountDesk(settings: Record<string, unknown> = {}): Promise<VueWrapper> {
  host.documents.set("settings", { locale: "en", welcomed: true, ...settings });
  wrapper = mount(DeskPage, { attachTo: document.body });
  await settle();
  return wrapper;
}

function offer(
  version: string,
  events: DownloadEvent[] = [],
  fail = false,
  installable = true,
): Update {
  return {
    version,
    installable,
    downloadAndInstall: vi.fn(async (onEvent?: (event: DownloadEvent) => void) => {
      for (const event of events) onEvent?.(event);
      if (fail) throw "unverified: the package's signature does not verify";
    }),
  };
}

/** The notice column as the user reads it: each notice's text with its buttons. */
const column = () =>
  [...document.querySelectorAll(".notices .notice")].map((notice) =>
    [
      notice.querySelector(".text")?.textContent,
      ...[...notice.querySelectorAll("button")].map((b) => b.textContent?.trim()),
    ].join(" | "),
  );

const press = async (label: string) => {
  [...document.querySelectorAll<HTMLButtonElement>(".update-notice button")]
    .find((b) => b.textContent?.trim() === label)!
    .click();
  await settle();
};

beforeEach(() => {
  vi.useFakeTimers();
  host.reset();
  i18n.locale = "en";
  Object.assign(updateState, {
    status: "idle",
    version: "",
    progress: 0,
    reason: "failed",
    installable: true,
  });
  updater.checkUpdate.mockReset();
  updater.checkUpdate.mockResolvedValue(null);
  updater.relaunch.mockReset();
  updater.relaunch.mockResolvedValue(undefined);
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = undefined;
  vi.useRealTimers();
});

describe("the update check", () => {
  it.each([
    {
      what: "the primary window with updates on",
      primary: true,
      autoUpdate: true,
      checks: [0, 1, 2],
    },
    { what: "a window that is not primary", primary: false, autoUpdate: true, checks: [0, 0, 0] },
    { what: "updates switched off", primary: true, autoUpdate: false, checks: [0, 0, 0] },
  ])("runs 90 s after mount, then daily, on $what", async (c) => {
    host.deskInfo = deskInfo({ primary: c.primary, index: c.primary ? 0 : 1, count: 2 });
    await mountDesk({ autoUpdate: c.autoUpdate });
    const seen: number[] = [];
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS - 1000);
    seen.push(updater.checkUpdate.mock.calls.length);
    await vi.advanceTimersByTimeAsync(1000);
    seen.push(updater.checkUpdate.mock.calls.length);
    await vi.advanceTimersByTimeAsync(CHECK_EVERY_MS - FIRST_CHECK_MS);
    seen.push(updater.checkUpdate.mock.calls.length);
    expect(seen).toEqual(c.checks);
    if (c.autoUpdate && c.primary)
      expect(updater.checkUpdate).toHaveBeenCalledWith({ timeout: 15_000 });
  });

  it("follows the setting as it is at each firing, and stops with the page", async () => {
    await mountDesk({ autoUpdate: false });
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS);
    expect(updater.checkUpdate).not.toHaveBeenCalled();
    host.emit("doc-changed", {
      name: "settings",
      value: { locale: "en", welcomed: true, autoUpdate: true },
      origin: "settings",
    });
    await vi.advanceTimersByTimeAsync(CHECK_EVERY_MS);
    expect(updater.checkUpdate).toHaveBeenCalledTimes(1);
    wrapper!.unmount();
    wrapper = undefined;
    await vi.advanceTimersByTimeAsync(3 * CHECK_EVERY_MS);
    expect(updater.checkUpdate).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["no newer version", () => Promise.resolve(null)],
    ["a failed check", () => Promise.reject(new Error("offline"))],
  ])("shows nothing after %s", async (_, answer) => {
    updater.checkUpdate.mockImplementation(answer);
    await mountDesk();
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS);
    await settle();
    expect(updater.checkUpdate).toHaveBeenCalledTimes(1);
    expect(document.querySelector(".update-notice")).toBeNull();
  });
});

describe("the update notice", () => {
  it("stands first in the column without a time limit; Later hides it until the next check finds the version", async () => {
    updater.checkUpdate.mockResolvedValue(offer("0.2.0"));
    const w = await mountDesk();
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS);
    await settle();
    // A step's notice that comes later stands below it: tidying an empty desktop.
    await w.get(".desk").trigger("contextmenu", { clientX: 300, clientY: 300 });
    [...document.querySelectorAll<HTMLButtonElement>('[role="menu"] .item')]
      .find((b) => b.textContent?.includes("Tidy up my desktop"))!
      .click();
    await settle();
    expect(column()).toEqual([
      "Corvastel 0.2.0 is available. | Update | Later",
      "There is nothing unsorted on the desktop.",
    ]);

    await vi.advanceTimersByTimeAsync(60_000);
    expect(column()).toEqual(["Corvastel 0.2.0 is available. | Update | Later"]);

    await press("Later");
    expect(document.querySelector(".update-notice")).toBeNull();
    await vi.advanceTimersByTimeAsync(CHECK_EVERY_MS);
    await settle();
    expect(column()).toEqual(["Corvastel 0.2.0 is available. | Update | Later"]);
  });

  it.each([
    {
      what: "a download shows its progress, then the program restarts",
      events: [
        { event: "Started", data: { contentLength: 1000 } },
        { event: "Progress", data: { chunkLength: 426 } },
      ] as DownloadEvent[],
      fail: false,
      shown: "Downloading the update… 43% | Cancel",
      restarts: 1,
    },
    {
      what: "a failed download says why, without buttons",
      events: [] as DownloadEvent[],
      fail: true,
      shown: "The update couldn't be verified, so it wasn't installed.",
      restarts: 0,
    },
  ])("Update: $what", async (c) => {
    const update = offer("0.2.0", c.events, c.fail);
    updater.checkUpdate.mockResolvedValue(update);
    // The restart never comes back in a page that is restarted.
    updater.relaunch.mockReturnValue(new Promise(() => {}));
    await mountDesk();
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS);
    await settle();
    await press("Update");
    expect(update.downloadAndInstall).toHaveBeenCalledTimes(1);
    expect(updater.relaunch).toHaveBeenCalledTimes(c.restarts);
    expect(column()).toEqual([c.shown]);
  });
});

describe("the update notice beyond this page's own download", () => {
  it("names an update the package manager installs, with Later and no Update", async () => {
    updater.checkUpdate.mockResolvedValue(offer("0.2.0", [], false, false));
    await mountDesk();
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS);
    await settle();
    expect(column()).toEqual([
      "Corvastel 0.2.0 is available. Your system's package manager installs it. | Later",
    ]);
  });

  it("Cancel stops the download under way", async () => {
    let stop: (error: unknown) => void = () => {};
    const update: Update = {
      version: "0.2.0",
      installable: true,
      downloadAndInstall: vi.fn(() => new Promise<void>((_, reject) => (stop = reject))),
    };
    updater.checkUpdate.mockResolvedValue(update);
    updater.cancelUpdate.mockImplementation(async () => {
      stop("cancelled: the download was stopped");
      return true;
    });
    await mountDesk();
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS);
    await settle();
    await press("Update");
    await press("Cancel");
    expect(updater.cancelUpdate).toHaveBeenCalledTimes(1);
    expect(column()).toEqual(["Corvastel 0.2.0 is available. | Update | Later"]);
  });

  it.each([
    { what: "the primary window", primary: true },
    { what: "another window", primary: false },
  ])("a download started in the settings window shows in $what as it goes and ends", async (c) => {
    host.deskInfo = deskInfo({ primary: c.primary, index: c.primary ? 0 : 1, count: 2 });
    await mountDesk();
    const report = (over: Record<string, unknown>) =>
      host.emit("updater-install", {
        version: "0.2.0",
        state: "downloading",
        received: 0,
        total: 1000,
        ...over,
      });
    report({ received: 500 });
    await settle();
    expect(column()).toEqual(c.primary ? ["Downloading the update… 50% | Cancel"] : []);
    report({ state: "failed", reason: "too-slow" });
    await settle();
    expect(column()).toEqual(
      c.primary ? ["The download took too long and was stopped. Try again later."] : [],
    );
  });

  it.each([
    { what: "no offer of its own takes the notice away", own: null, after: [] },
    {
      what: "the desk's own offer brings its notice back",
      own: "0.2.0",
      after: ["Corvastel 0.2.0 is available. | Update | Later"],
    },
  ])("a download stopped in the settings window: $what", async (c) => {
    // The desk's own check: an offer, or none (which drops any earlier one).
    updater.checkUpdate.mockResolvedValue(c.own ? offer(c.own) : null);
    await mountDesk();
    await vi.advanceTimersByTimeAsync(FIRST_CHECK_MS);
    await settle();
    host.emit("updater-install", {
      version: "0.2.0",
      state: "downloading",
      received: 0,
      total: null,
    });
    await settle();
    expect(column()).toEqual(["Downloading the update… 0% | Cancel"]);
    host.emit("updater-install", {
      version: "0.2.0",
      state: "cancelled",
      received: 0,
      total: null,
    });
    await settle();
    expect(column()).toEqual(c.after);
  });
});
