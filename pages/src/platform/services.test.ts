import { beforeEach, describe, expect, it, vi } from "vitest";
import { listen, type HostEvent } from "./events";
import { invokeOperation } from "./invoke";
import { checkUpdate, UPDATER_DOWNLOAD_EVENT, type DownloadEvent } from "./services";

vi.mock("./invoke", () => ({ invokeOperation: vi.fn() }));
vi.mock("./events", () => ({ listen: vi.fn() }));

type Frame = { channel: string; event: string; data?: unknown };
let handler: ((event: HostEvent<Frame>) => void) | undefined;
const unlisten = vi.fn();

beforeEach(() => {
  handler = undefined;
  unlisten.mockClear();
  vi.mocked(invokeOperation).mockReset();
  vi.mocked(listen).mockReset();
  vi.mocked(listen).mockImplementation(async (_event, h) => {
    handler = h as typeof handler;
    return unlisten;
  });
});

describe("checkUpdate", () => {
  it("asks the host with the time-out and gives null when it offers nothing", async () => {
    vi.mocked(invokeOperation).mockResolvedValue(null);
    await expect(checkUpdate({ timeout: 15_000 })).resolves.toBeNull();
    expect(invokeOperation).toHaveBeenCalledWith("updater", "check", { timeout: 15_000 });
  });

  it("fails with the host's error", async () => {
    vi.mocked(invokeOperation).mockRejectedValue("the update manifest is not a JSON object");
    await expect(checkUpdate({ timeout: 100 })).rejects.toBe(
      "the update manifest is not a JSON object",
    );
  });
});

describe("downloadAndInstall", () => {
  it("listens first, passes on its own channel's progress only, and stops listening", async () => {
    vi.mocked(invokeOperation).mockResolvedValueOnce({ rid: 7, version: "0.2.0" });
    const update = await checkUpdate({ timeout: 500 });
    expect(update?.version).toBe("0.2.0");

    const seen: DownloadEvent[] = [];
    vi.mocked(invokeOperation).mockImplementationOnce(async (_set, _op, args) => {
      expect(handler).toBeDefined();
      const channel = (args as { channel: string }).channel;
      const frames: Frame[] = [
        { channel, event: "Started", data: { contentLength: 10 } },
        { channel: "someone-else", event: "Progress", data: { chunkLength: 99 } },
        { channel, event: "Progress", data: { chunkLength: 4 } },
        { channel, event: "Started", data: {} },
        { channel, event: "Finished" },
      ];
      for (const payload of frames) handler?.({ event: UPDATER_DOWNLOAD_EVENT, payload });
      return null;
    });
    await update?.downloadAndInstall((event) => seen.push(event));

    expect(vi.mocked(invokeOperation).mock.calls[1]).toEqual([
      "updater",
      "download_and_install",
      { rid: 7, channel: expect.any(String), timeout: 500 },
    ]);
    expect(seen).toEqual([
      { event: "Started", data: { contentLength: 10 } },
      { event: "Progress", data: { chunkLength: 4 } },
      { event: "Started", data: {} },
      { event: "Finished" },
    ]);
    expect(unlisten).toHaveBeenCalledTimes(1);
  });

  it("stops listening when the installation fails", async () => {
    vi.mocked(invokeOperation)
      .mockResolvedValueOnce({ rid: 1, version: "9.0.0" })
      .mockRejectedValueOnce("the package's signature does not verify");
    const update = await checkUpdate({ timeout: 500 });
    await expect(update?.downloadAndInstall()).rejects.toBe(
      "the package's signature does not verify",
    );
    expect(unlisten).toHaveBeenCalledTimes(1);
  });
});
