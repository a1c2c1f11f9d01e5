import { bootInfo } from "./boot";

/** Stops listening. */
export type UnlistenFn = () => void;

export interface HostEvent<T> {
  event: string;
  payload: T;
}

type Handler = (event: HostEvent<unknown>) => void;

interface Channel {
  socket: WebSocket;
  open: Promise<void>;
  handlers: Map<string, Set<Handler>>;
}

let channel: Channel | undefined;

function eventsUrl(): string {
  const { label, token } = bootInfo();
  const scheme = window.location.protocol === "https:" ? "wss:" : "ws:";
  const query = new URLSearchParams({ label, token });
  return `${scheme}//${window.location.host}/events?${query.toString()}`;
}

function connect(): Channel {
  if (channel) return channel;
  const socket = new WebSocket(eventsUrl());
  const handlers = new Map<string, Set<Handler>>();
  const open = new Promise<void>((resolve, reject) => {
    socket.addEventListener("open", () => resolve(), { once: true });
    socket.addEventListener("error", () => reject(new Error("event channel failed")), {
      once: true,
    });
  });
  socket.addEventListener("message", (message: MessageEvent) => {
    if (typeof message.data !== "string") return;
    let frame: unknown;
    try {
      frame = JSON.parse(message.data);
    } catch {
      return;
    }
    if (typeof frame !== "object" || frame === null) return;
    const { event, payload } = frame as { event?: unknown; payload?: unknown };
    if (typeof event !== "string") return;
    for (const handler of handlers.get(event) ?? []) handler({ event, payload });
  });
  channel = { socket, open, handlers };
  return channel;
}

/**
 * Listens to a host event. Resolves once the host knows of the listener, so
 * an event emitted after that reaches the handler; earlier ones are lost.
 */
export async function listen<T>(
  event: string,
  handler: (event: HostEvent<T>) => void,
): Promise<UnlistenFn> {
  const ch = connect();
  const wrapped = handler as Handler;
  let set = ch.handlers.get(event);
  const first = !set;
  if (!set) {
    set = new Set();
    ch.handlers.set(event, set);
  }
  set.add(wrapped);
  await ch.open;
  if (first) {
    ch.socket.send(JSON.stringify({ listen: event }));
    await acknowledged(ch, event);
  }
  return () => {
    const current = ch.handlers.get(event);
    if (!current) return;
    current.delete(wrapped);
    if (current.size === 0) {
      ch.handlers.delete(event);
      if (ch.socket.readyState === WebSocket.OPEN) {
        ch.socket.send(JSON.stringify({ unlisten: event }));
      }
    }
  };
}

// The host answers each registration with a frame naming it, so listen()
// resolves only when the registration is in force.
function acknowledged(ch: Channel, event: string): Promise<void> {
  return new Promise((resolve) => {
    const onMessage = (message: MessageEvent) => {
      if (typeof message.data !== "string") return;
      try {
        const frame = JSON.parse(message.data) as { listening?: unknown };
        if (frame.listening === event) {
          ch.socket.removeEventListener("message", onMessage);
          resolve();
        }
      } catch {
        /* not an acknowledgement */
      }
    };
    ch.socket.addEventListener("message", onMessage);
  });
}
