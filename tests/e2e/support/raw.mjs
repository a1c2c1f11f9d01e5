// Raw TCP to the bridge, for requests that an HTTP client will not send
// (two Host headers, an absolute target, a body that never ends) and for
// watching when the bridge closes a connection.
import net from "node:net";

/** The head of the request as text; lines joined with CRLF. */
export function head(lines) {
  return lines.join("\r\n") + "\r\n\r\n";
}

/**
 * Sends `text` and reads until the bridge closes the connection, a whole
 * response has come, or `timeout` ms pass. Resolves { status, text, closed }.
 */
export function exchange(host, text, { timeout = 10000 } = {}) {
  return new Promise((resolve) => {
    const socket = net.connect(host.bridge.port, "127.0.0.1");
    let received = "";
    let done = false;
    const finish = (closed) => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      socket.destroy();
      const match = /^HTTP\/1\.1 (\d{3})/.exec(received);
      resolve({
        status: match ? Number(match[1]) : null,
        text: received,
        closed,
      });
    };
    const timer = setTimeout(() => finish(false), timeout);
    socket.setEncoding("latin1");
    socket.on("data", (d) => {
      received += d;
      if (whole(received)) finish(false);
    });
    socket.on("close", () => finish(true));
    socket.on("error", () => finish(true));
    socket.write(text, "latin1");
  });
}

function whole(text) {
  const end = text.indexOf("\r\n\r\n");
  if (end < 0) return false;
  const length = /\r\ncontent-length: *(\d+)/i.exec(text.slice(0, end));
  if (!length) return /^HTTP\/1\.1 101/.test(text);
  return text.length - end - 4 >= Number(length[1]);
}

/**
 * Sends the head, then body bytes in blocks of `block` (each block produced
 * by `frame`, e.g. to wrap it as a chunk) until `total` bytes are sent or
 * the bridge ends the connection. Writes wait for the socket to drain, so
 * nothing piles up on this side. Resolves { sent, closedEarly, text }.
 */
export function stream(
  host,
  headText,
  { total, block = 1 << 20, frame = (b) => b, end = "" },
) {
  return new Promise((resolve) => {
    const socket = net.connect(host.bridge.port, "127.0.0.1");
    let received = "";
    let sent = 0;
    let closed = false;
    socket.setEncoding("latin1");
    socket.on("data", (d) => (received += d));
    const ended = new Promise((r) => {
      socket.on("close", () => {
        closed = true;
        r();
      });
      socket.on("error", () => {
        closed = true;
        r();
      });
    });
    const payload = Buffer.alloc(block, 0x61);
    const run = async () => {
      if (!socket.write(headText, "latin1")) await drainOrClose(socket, ended);
      while (sent < total && !closed) {
        const piece = payload.subarray(0, Math.min(block, total - sent));
        const ok = socket.write(frame(piece));
        sent += piece.length;
        if (!ok) await drainOrClose(socket, ended);
      }
      if (!closed && end) socket.write(end, "latin1");
      // Give the bridge time to answer or close; a bridge that reads the
      // whole body answers only now.
      await Promise.race([ended, new Promise((r) => setTimeout(r, 10000))]);
      const closedEarly = sent < total;
      socket.destroy();
      resolve({ sent, closedEarly, text: received });
    };
    socket.on("connect", run);
  });
}

function drainOrClose(socket, ended) {
  return Promise.race([new Promise((r) => socket.once("drain", r)), ended]);
}
