import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { invoke, invokeOperation } from "./invoke";

// The page library chooses its path by what the window offers: the web
// view's message channel when present, the HTTP bridge otherwise. Both give
// callers the same results and the same bare error strings.

const postMessage = vi.fn<(message: string) => Promise<unknown>>();
// The host answers on the channel with its reply's JSON text.
const answer = (reply: unknown) => postMessage.mockResolvedValue(JSON.stringify(reply));
const fetchMock = vi.fn<typeof fetch>();

function withChannel(present: boolean) {
  vi.stubGlobal("window", {
    location: new URL("http://127.0.0.1:4000/desk?label=desk-0&token=t0"),
    history: { state: null, replaceState: () => {} },
    ...(present ? { webkit: { messageHandlers: { corvastel: { postMessage } } } } : {}),
  });
}

beforeEach(() => {
  postMessage.mockReset();
  fetchMock.mockReset();
  vi.stubGlobal("fetch", fetchMock);
});
afterEach(() => vi.unstubAllGlobals());

describe("over the message channel", () => {
  beforeEach(() => withChannel(true));

  it("sends the command and its arguments, dropping unset ones, and resolves with the result", async () => {
    answer({ ok: { a: [1, "x"] } });
    await expect(invoke("list_folder", { path: "/tmp", verb: undefined })).resolves.toEqual({
      a: [1, "x"],
    });
    expect(JSON.parse(postMessage.mock.calls[0]?.[0] ?? "")).toEqual({
      command: "list_folder",
      args: { path: "/tmp" },
    });
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it("resolves a null result as null", async () => {
    answer({ ok: null });
    await expect(invoke("open_settings")).resolves.toBeNull();
  });

  it("rejects with the host's bare error text", async () => {
    answer({ error: "command nope not found" });
    await expect(invoke("nope")).rejects.toBe("command nope not found");
  });

  it("names an operation by its set and name", async () => {
    answer({ ok: "0.1.0" });
    await expect(invokeOperation("app", "version")).resolves.toBe("0.1.0");
    expect(JSON.parse(postMessage.mock.calls[0]?.[0] ?? "")).toEqual({
      operation: "app:version",
      args: {},
    });
  });

  it.each([
    ["nothing", undefined],
    ["an object instead of its text", { ok: "sv" }],
    ["a text that is not JSON", "{ok"],
    ["JSON that is no reply", JSON.stringify([1])],
  ])("rejects with a text when the reply is %s", async (_, reply) => {
    postMessage.mockResolvedValue(reply);
    await expect(invoke("os_locale")).rejects.toBe("the host gave no answer");
  });
});

describe("over HTTP", () => {
  beforeEach(() => withChannel(false));

  it("posts the command with the window's headers", async () => {
    fetchMock.mockResolvedValue(new Response(JSON.stringify("sv"), { status: 200 }));
    await expect(invoke("os_locale")).resolves.toBe("sv");
    const call = fetchMock.mock.calls[0];
    expect(call?.[0]).toBe("/ipc/os_locale");
    expect(call?.[1]?.headers).toMatchObject({ "X-Corvastel-Label": "desk-0" });
  });

  it("rejects with the same bare error text", async () => {
    fetchMock.mockResolvedValue(
      new Response(JSON.stringify("operation process:exit is not allowed"), { status: 403 }),
    );
    await expect(invokeOperation("process", "exit")).rejects.toBe(
      "operation process:exit is not allowed",
    );
    expect(fetchMock.mock.calls[0]?.[0]).toBe("/op/process/exit");
  });
});

describe("the icon address", () => {
  it.each([
    ["the product's view, through its own scheme", true, "cvicon:/cvicon/"],
    ["another browser, through the bridge", false, "/cvicon/"],
  ])("in %s", async (_, present, base) => {
    withChannel(present);
    vi.resetModules();
    const { ICON_BASE } = await import("./index");
    expect(ICON_BASE).toBe(base);
  });
});
