// A page's event stream, as the page library opens it.
import { waitFor } from "./host.mjs";

/** Listens to one event as the given window; collects its payloads. */
export async function listen(host, event, label = "desk-0") {
  const ws = new WebSocket(
    `ws://127.0.0.1:${host.bridge.port}/events?label=${label}&token=${host.bridge.token}`,
  );
  const frames = [];
  await new Promise((resolve, reject) => {
    ws.addEventListener("open", resolve, { once: true });
    ws.addEventListener("error", reject, { once: true });
  });
  ws.addEventListener("message", (m) => frames.push(JSON.parse(m.data)));
  ws.send(JSON.stringify({ listen: event }));
  await waitFor(() => frames.some((f) => f.listening === event));
  return {
    payloads: () =>
      frames.filter((f) => f.event === event).map((f) => f.payload),
    close: () => ws.close(),
  };
}
