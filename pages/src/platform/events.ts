import { ASK_AGAIN_MS } from "./askAgain";
import { bootInfo } from "./boot";

/** Stops listening. */
export type UnlistenFn = () => void;

export interface HostEvent<T> {
  event: string;
  payload: T;
}

type Handler = (event: HostEvent<unknown>) => void;

/**
 * The page's one event socket and what it listens to. The handlers outlive
 * the socket: when the socket closes (the host short of descriptors, say),
 * a new one is opened after a wait and every event is named again.
 */
interface Channel {
  socket: WebSocket | null;
  handlers: Map<string, Set<Handler>>;
  /** The events the host has acknowledged on the current socket. */
  registered: Set<string>;
  /** Callers of listen() waiting for an event's acknowledgement. */
  waiting: Map<string, (() => void)[]>;
  /** Told once every event is named again on a socket that replaced a closed one. */
  resumed: Set<() => void>;
  failures: number;
  /** Whether a socket has closed since the last time every event was acknowledged. */
  broken: boolean;
}

let channel: Channel | undefined;

function eventsUrl(): string {
  const { label, token } = bootInfo();
  const scheme = window.location.protocol === "https:" ? "wss:" : "ws:";
  const query = new URLSearchParams({ label, token });
  return `${scheme}//${window.location.host}/events?${query.toString()}`;
}

function send(ch: Channel, frame: object): void {
  if (ch.socket?.readyState === WebSocket.OPEN) ch.socket.send(JSON.stringify(frame));
}

function onFrame(ch: Channel, text: unknown): void {
  if (typeof text !== "string") return;
  let frame: unknown;
  try {
    frame = JSON.parse(text);
  } catch {
    return;
  }
  if (typeof frame !== "object" || frame === null) return;
  const { event, payload, listening } = frame as {
    event?: unknown;
    payload?: unknown;
    listening?: unknown;
  };
  // The host answers each registration with a frame naming it, so listen()
  // resolves only when the registration is in force.
  if (typeof listening === "string") {
    ch.registered.add(listening);
    for (const resolve of ch.waiting.get(listening)?.splice(0) ?? []) resolve();
    if (ch.broken && [...ch.handlers.keys()].every((name) => ch.registered.has(name))) {
      ch.broken = false;
      for (const fn of [...ch.resumed]) fn();
    }
    return;
  }
  if (typeof event !== "string") return;
  for (const handler of ch.handlers.get(event) ?? []) handler({ event, payload });
}

function open(ch: Channel): void {
  const socket = new WebSocket(eventsUrl());
  ch.socket = socket;
  socket.addEventListener("open", () => {
    ch.failures = 0;
    for (const event of ch.handlers.keys()) send(ch, { listen: event });
  });
  socket.addEventListener("message", (message: MessageEvent) => onFrame(ch, message.data));
  // A socket that fails to open closes too.
  socket.addEventListener("close", () => {
    if (ch.socket !== socket) return;
    ch.socket = null;
    ch.registered.clear();
    ch.broken = true;
    // With nothing left to hear, the next listener opens a socket anew.
    if (ch.handlers.size === 0 && ch.resumed.size === 0) {
      if (channel === ch) channel = undefined;
      return;
    }
    const wait = ASK_AGAIN_MS[Math.min(ch.failures, ASK_AGAIN_MS.length - 1)];
    ch.failures += 1;
    setTimeout(() => open(ch), wait);
  });
}

function connect(): Channel {
  if (channel) return channel;
  channel = {
    socket: null,
    handlers: new Map(),
    registered: new Set(),
    waiting: new Map(),
    resumed: new Set(),
    failures: 0,
    broken: false,
  };
  open(channel);
  return channel;
}

function acknowledged(ch: Channel, event: string): Promise<void> {
  if (ch.registered.has(event)) return Promise.resolve();
  return new Promise((resolve) => {
    const list = ch.waiting.get(event) ?? [];
    list.push(resolve);
    ch.waiting.set(event, list);
  });
}

/**
 * Listens to a host event. Resolves once the host knows of the listener, so
 * an event emitted after that reaches the handler; earlier ones are lost, and
 * so are those emitted while the channel is being opened again.
 */
export async function listen<T>(
  event: string,
  handler: (event: HostEvent<T>) => void,
): Promise<UnlistenFn> {
  const ch = connect();
  const wrapped = handler as Handler;
  let set = ch.handlers.get(event);
  if (!set) {
    set = new Set();
    ch.handlers.set(event, set);
    send(ch, { listen: event });
  }
  set.add(wrapped);
  await acknowledged(ch, event);
  return () => {
    const current = ch.handlers.get(event);
    if (!current) return;
    current.delete(wrapped);
    if (current.size === 0) {
      ch.handlers.delete(event);
      ch.registered.delete(event);
      send(ch, { unlisten: event });
    }
  };
}

/**
 * Calls `fn` each time the event channel works again after it closed: the
 * events of the time between are lost, so what they would have told must be
 * asked for again.
 */
export function onEventsResumed(fn: () => void): UnlistenFn {
  const ch = connect();
  ch.resumed.add(fn);
  return () => ch.resumed.delete(fn);
}
