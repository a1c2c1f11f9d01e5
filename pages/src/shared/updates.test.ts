import { beforeEach, describe, expect, it, vi } from "vitest";
import { checkUpdate, relaunch, type DownloadEvent, type Update } from "../platform";

vi.mock("../platform", () => ({ checkUpdate: vi.fn(), relaunch: vi.fn() }));

const checkMock = vi.mocked(checkUpdate);
const relaunchMock = vi.mocked(relaunch);

// Each test starts with a fresh module: the state and the pending update are per page.
async function freshStore() {
  vi.resetModules();
  return import("./updates");
}

function fakeUpdate(version: string, events: DownloadEvent[] = [], fail = false): Update {
  return {
    version,
    downloadAndInstall: vi.fn(async (onEvent?: (event: DownloadEvent) => void) => {
      for (const event of events) onEvent?.(event);
      if (fail) throw new Error("signature does not verify");
    }),
  };
}

beforeEach(() => {
  checkMock.mockReset();
  relaunchMock.mockReset();
  relaunchMock.mockResolvedValue(undefined);
});

describe("checkForUpdate", () => {
  it("starts idle", async () => {
    const { updateState } = await freshStore();
    expect({ ...updateState }).toEqual({ status: "idle", version: "", progress: 0 });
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
    let finish: () => void = () => {};
    const update: Update = {
      version: "4.0.0",
      downloadAndInstall: () => new Promise<void>((resolve) => (finish = resolve)),
    };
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
