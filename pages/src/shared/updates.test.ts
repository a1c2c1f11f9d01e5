import { beforeEach, describe, expect, it, vi } from "vitest";
import {
  cancelUpdate,
  checkUpdate,
  listen,
  relaunch,
  type DownloadEvent,
  type HostEvent,
  type InstallReport,
  type Update,
} from "../platform";

vi.mock("../platform", () => ({
  checkUpdate: vi.fn(),
  relaunch: vi.fn(),
  cancelUpdate: vi.fn(),
  listen: vi.fn(),
  UPDATER_INSTALL_EVENT: "updater-install",
}));

const checkMock = vi.mocked(checkUpdate);
const relaunchMock = vi.mocked(relaunch);
const cancelMock = vi.mocked(cancelUpdate);

// Each test starts with a fresh module: the state and the pending update are per page.
async function freshStore() {
  vi.resetModules();
  return import("./updates");
}

function fakeUpdate(
  version: string,
  events: DownloadEvent[] = [],
  fail: unknown = false,
  installable = true,
): Update {
  return {
    version,
    installable,
    downloadAndInstall: vi.fn(async (onEvent?: (event: DownloadEvent) => void) => {
      for (const event of events) onEvent?.(event);
      if (fail === true) throw "unverified: the package's signature does not verify";
      if (fail) throw fail;
    }),
  };
}

/** An update whose download runs until the test ends it, well or badly. */
function heldUpdate(version = "4.0.0") {
  let finish: () => void = () => {};
  let fail: (error: unknown) => void = () => {};
  const update: Update = {
    version,
    installable: true,
    downloadAndInstall: () =>
      new Promise<void>((resolve, reject) => {
        finish = resolve;
        fail = reject;
      }),
  };
  return { update, finish: () => finish(), fail: (error: unknown) => fail(error) };
}

beforeEach(() => {
  cancelMock.mockReset();
  checkMock.mockReset();
  relaunchMock.mockReset();
  relaunchMock.mockResolvedValue(undefined);
});

describe("checkForUpdate", () => {
  it("starts idle", async () => {
    const { updateState } = await freshStore();
    expect({ ...updateState }).toEqual({
      status: "idle",
      version: "",
      progress: 0,
      reason: "failed",
      installable: true,
    });
  });

  it("asks the updater with a 15 s time-out and offers its version", async () => {
    const { updateState, checkForUpdate } = await freshStore();
    checkMock.mockResolvedValue(fakeUpdate("1.2.0"));
    await expect(checkForUpdate()).resolves.toBe("1.2.0");
    expect(checkMock).toHaveBeenCalledWith({ timeout: 15_000 });
    expect(updateState.status).toBe("available");
    expect(updateState.version).toBe("1.2.0");
  });

  it.each([
    ["no update", () => Promise.resolve(null), "none"],
    ["a failure", () => Promise.reject(new Error("offline")), "error"],
  ])("gives nothing on %s", async (_case, answer, status) => {
    const { updateState, checkForUpdate } = await freshStore();
    checkMock.mockImplementation(answer);
    await expect(checkForUpdate()).resolves.toBeNull();
    expect(updateState.status).toBe(status);
  });

  it("refuses a second check while one runs", async () => {
    const { updateState, checkForUpdate } = await freshStore();
    let answer: (update: Update | null) => void = () => {};
    checkMock.mockReturnValue(new Promise((resolve) => (answer = resolve)));
    const first = checkForUpdate();
    await expect(checkForUpdate()).resolves.toBeNull();
    expect(updateState.status).toBe("checking");
    expect(checkMock).toHaveBeenCalledTimes(1);
    answer(fakeUpdate("2.0.0"));
    await expect(first).resolves.toBe("2.0.0");
  });

  it("keeps the update of an earlier check when a later one fails", async () => {
    const { updateState, checkForUpdate, installUpdate } = await freshStore();
    const update = fakeUpdate("1.5.0");
    checkMock.mockResolvedValueOnce(update).mockRejectedValueOnce(new Error("time-out"));
    await checkForUpdate();
    await checkForUpdate();
    expect(updateState.status).toBe("error");
    await installUpdate();
    expect(update.downloadAndInstall).toHaveBeenCalled();
    expect(relaunchMock).toHaveBeenCalled();
  });

  it("drops the pending update when a later check finds none", async () => {
    const { checkForUpdate, installUpdate, updateState } = await freshStore();
    const update = fakeUpdate("1.5.0");
    checkMock.mockResolvedValueOnce(update).mockResolvedValueOnce(null);
    await checkForUpdate();
    await checkForUpdate();
    await installUpdate();
    expect(update.downloadAndInstall).not.toHaveBeenCalled();
    expect(updateState.status).toBe("none");
  });
});

describe("installUpdate", () => {
  it("does nothing without a pending update", async () => {
    const { updateState, installUpdate } = await freshStore();
    await installUpdate();
    expect(updateState.status).toBe("idle");
    expect(relaunchMock).not.toHaveBeenCalled();
  });

  it.each<[string, DownloadEvent[], number]>([
    [
      "reports progress against the announced size",
      [
        { event: "Started", data: { contentLength: 400 } },
        { event: "Progress", data: { chunkLength: 100 } },
        { event: "Progress", data: { chunkLength: 200 } },
        { event: "Finished" },
      ],
      0.75,
    ],
    [
      "stays at 0 when the size is unknown",
      [
        { event: "Started", data: {} },
        { event: "Progress", data: { chunkLength: 100 } },
        { event: "Finished" },
      ],
      0,
    ],
  ])("%s, then restarts", async (_case, events, progress) => {
    const { updateState, checkForUpdate, installUpdate } = await freshStore();
    checkMock.mockResolvedValue(fakeUpdate("3.0.0", events));
    await checkForUpdate();
    await installUpdate();
    expect(updateState.status).toBe("downloading");
    expect(updateState.progress).toBe(progress);
    expect(relaunchMock).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["the download", true, false],
    ["the restart", false, true],
  ])("ends in error when %s fails, keeping the update", async (_case, failInstall, failRestart) => {
    const { updateState, checkForUpdate, installUpdate } = await freshStore();
    const update = fakeUpdate("3.0.0", [], failInstall);
    checkMock.mockResolvedValue(update);
    if (failRestart) relaunchMock.mockRejectedValue(new Error("process restart unavailable"));
    await checkForUpdate();
    await installUpdate();
    expect(updateState.status).toBe("error");
    await installUpdate();
    expect(update.downloadAndInstall).toHaveBeenCalledTimes(2);
  });

  it("refuses a check while downloading", async () => {
    const { updateState, checkForUpdate, installUpdate } = await freshStore();
    const { update, finish } = heldUpdate();
    checkMock.mockResolvedValue(update);
    await checkForUpdate();
    const installing = installUpdate();
    await expect(checkForUpdate()).resolves.toBeNull();
    expect(updateState.status).toBe("downloading");
    expect(checkMock).toHaveBeenCalledTimes(1);
    finish();
    await installing;
  });
});

describe("why an update failed", () => {
  it.each([
    ["unreachable: the server did not answer in time", "unreachable"],
    ["bad-answer: the update manifest is not a JSON object", "bad-answer"],
  ])("a check that failed with %j says %s", async (error, reason) => {
    const { updateState, checkForUpdate } = await freshStore();
    checkMock.mockRejectedValue(error);
    await checkForUpdate();
    expect(updateState).toMatchObject({ status: "error", reason });
  });

  it.each([
    ["unverified: the package is signed with another key", "unverified"],
    ["too-large: the answer is larger than 10 bytes", "too-large"],
    ["wrong-release: the signed version 0.1.0 is not newer than 0.2.0", "wrong-release"],
    ["unwritable: the update cannot be written", "unwritable"],
    ["too-slow: the download did not finish in time", "too-slow"],
    ["the host's connection broke", "failed"],
  ])("an installation that failed with %j says %s", async (error, reason) => {
    const { updateState, checkForUpdate, installUpdate } = await freshStore();
    checkMock.mockResolvedValue(fakeUpdate("3.0.0", [], error));
    await checkForUpdate();
    await installUpdate();
    expect(updateState).toMatchObject({ status: "error", reason });
    expect(relaunchMock).not.toHaveBeenCalled();
  });
});

describe("an update the system's package manager installs", () => {
  it("is offered but never downloaded", async () => {
    const { updateState, checkForUpdate, installUpdate } = await freshStore();
    const update = fakeUpdate("3.0.0", [], false, false);
    checkMock.mockResolvedValue(update);
    await checkForUpdate();
    expect(updateState).toMatchObject({ status: "available", installable: false });
    await installUpdate();
    expect(update.downloadAndInstall).not.toHaveBeenCalled();
    expect(updateState.status).toBe("available");
  });
});

describe("cancelUpdate", () => {
  it("stops the download and leaves the offer as it was", async () => {
    const { updateState, checkForUpdate, installUpdate, cancelUpdate } = await freshStore();
    const { update, fail: stop } = heldUpdate();
    checkMock.mockResolvedValue(update);
    cancelMock.mockImplementation(async () => {
      stop("cancelled: the download was stopped");
      return true;
    });
    await checkForUpdate();
    const installing = installUpdate();
    await cancelUpdate();
    await installing;
    expect(cancelMock).toHaveBeenCalledTimes(1);
    expect(updateState.status).toBe("available");
    expect(relaunchMock).not.toHaveBeenCalled();
  });

  it("asks nothing while no download runs", async () => {
    const { cancelUpdate } = await freshStore();
    await cancelUpdate();
    expect(cancelMock).not.toHaveBeenCalled();
  });
});

describe("an installation started in another window", () => {
  const report = (over: Partial<InstallReport>): InstallReport => ({
    version: "5.0.0",
    state: "downloading",
    received: 0,
    total: null,
    ...over,
  });

  it("shows here as it goes and as it ends", async () => {
    const { updateState, followInstalls } = await freshStore();
    let deliver: (event: HostEvent<InstallReport>) => void = () => {};
    vi.mocked(listen).mockImplementation(async (name, handler) => {
      expect(name).toBe("updater-install");
      deliver = handler as typeof deliver;
      return () => {};
    });
    await followInstalls();
    const send = (over: Partial<InstallReport>) =>
      deliver({ event: "updater-install", payload: report(over) });

    send({ received: 250, total: 1000 });
    expect(updateState).toMatchObject({ status: "downloading", version: "5.0.0", progress: 0.25 });
    send({ received: 300, total: null });
    expect(updateState.progress).toBe(0);
    send({ state: "failed", reason: "too-slow" });
    expect(updateState).toMatchObject({ status: "error", reason: "too-slow" });
    send({ state: "failed", reason: "made-up" });
    expect(updateState.reason).toBe("failed");
    send({ state: "cancelled" });
    expect(updateState.status).toBe("idle");
  });

  it("does not overrule this page's own download", async () => {
    const { updateState, checkForUpdate, installUpdate, applyInstallReport } = await freshStore();
    const { update, finish } = heldUpdate();
    checkMock.mockResolvedValue(update);
    await checkForUpdate();
    const installing = installUpdate();
    applyInstallReport(report({ state: "failed", reason: "busy" }));
    expect(updateState.status).toBe("downloading");
    finish();
    await installing;
  });
});
