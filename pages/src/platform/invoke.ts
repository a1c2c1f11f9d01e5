import { bridgeHeaders } from "./boot";

/** Arguments of a host command: one JSON object; unset members are left out. */
export type CommandArgs = Record<string, unknown>;

/** What a page sends over the web view's message channel. */
export type ChannelMessage =
  { command: string; args: CommandArgs } | { operation: string; args: CommandArgs };

/**
 * The host's reply on the channel, which comes as its JSON text: the result,
 * or the error's bare text.
 */
export type ChannelReply = { ok: unknown } | { error: string };

interface MessageHandler {
  postMessage(message: string): Promise<unknown>;
}

interface ChannelWindow {
  webkit?: { messageHandlers?: Record<string, MessageHandler | undefined> };
}

/** The name under which the host registers its channel in the web view. */
export const CHANNEL_NAME = "corvastel";

// The product's web view offers a message channel to the host; a page opened
// in another browser (the end-to-end build) talks to the bridge over HTTP.
function channel(): MessageHandler | undefined {
  return (window as unknown as ChannelWindow).webkit?.messageHandlers?.[CHANNEL_NAME];
}

/** Whether the page runs in the product's own web view, which offers the channel. */
export function inProductView(): boolean {
  return typeof window !== "undefined" && channel() !== undefined;
}

function isReply(value: unknown): value is ChannelReply {
  if (typeof value !== "object" || value === null) return false;
  return "ok" in value || ("error" in value && typeof value.error === "string");
}

function parseReply(text: unknown): unknown {
  if (typeof text !== "string") return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

async function send<T>(handler: MessageHandler, message: ChannelMessage): Promise<T> {
  // JSON.stringify drops undefined members, so the host sees them as absent.
  const reply = parseReply(await handler.postMessage(JSON.stringify(message)));
  if (!isReply(reply)) throw "the host gave no answer";
  if ("error" in reply) throw reply.error;
  return reply.ok as T;
}

async function readError(response: Response): Promise<string> {
  const text = await response.text();
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === "string" ? value : text;
  } catch {
    return text || `${response.status} ${response.statusText}`;
  }
}

async function post<T>(path: string, args: CommandArgs): Promise<T> {
  const response = await fetch(path, {
    method: "POST",
    headers: { ...bridgeHeaders(), "Content-Type": "application/json" },
    body: JSON.stringify(args),
  });
  if (!response.ok) throw await readError(response);
  return (await response.json()) as T;
}

/**
 * Calls a host command. Resolves with its JSON result; rejects with the
 * command's error text (a string), which callers match by substring.
 */
export function invoke<T>(command: string, args: CommandArgs = {}): Promise<T> {
  const handler = channel();
  if (handler) return send<T>(handler, { command, args });
  return post<T>(`/ipc/${encodeURIComponent(command)}`, args);
}

/** Calls one of the framework's own operations, which the host checks against the grant. */
export function invokeOperation<T>(
  set: string,
  operation: string,
  args: CommandArgs = {},
): Promise<T> {
  const handler = channel();
  if (handler) return send<T>(handler, { operation: `${set}:${operation}`, args });
  return post<T>(`/op/${encodeURIComponent(set)}/${encodeURIComponent(operation)}`, args);
}
