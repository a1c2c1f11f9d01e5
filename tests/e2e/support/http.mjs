// Raw HTTP to the bridge, with full control over the Host header.
import http from "node:http";

export function request(
  host,
  { method = "GET", path = "/", headers = {}, body } = {},
) {
  return new Promise((resolve, reject) => {
    const req = http.request(
      {
        host: "127.0.0.1",
        port: host.bridge.port,
        method,
        path,
        headers: { Host: `127.0.0.1:${host.bridge.port}`, ...headers },
      },
      (res) => {
        let text = "";
        res.setEncoding("utf8");
        res.on("data", (d) => (text += d));
        res.on("end", () =>
          resolve({ status: res.statusCode, headers: res.headers, text }),
        );
      },
    );
    req.on("error", reject);
    if (body !== undefined) req.write(body);
    req.end();
  });
}

/**
 * A GET with the token on a connection of its own: the status, the headers
 * as sent (names and values in turn) and the body's bytes.
 */
export function getBytes(host, path) {
  return new Promise((resolve, reject) => {
    const req = http.get(
      {
        host: "127.0.0.1",
        port: host.bridge.port,
        path,
        agent: false,
        headers: {
          Host: `127.0.0.1:${host.bridge.port}`,
          "X-Corvastel-Token": host.bridge.token,
        },
      },
      (res) => {
        const parts = [];
        res.on("data", (d) => parts.push(d));
        res.on("end", () =>
          resolve({
            status: res.statusCode,
            raw: res.rawHeaders,
            body: Buffer.concat(parts),
          }),
        );
      },
    );
    req.on("error", reject);
  });
}

/** Calls a host command the way the page library does. */
export function command(host, name, args = {}, options = {}) {
  return post(host, `/ipc/${name}`, args, options);
}

/** Calls one of the framework's operations ("set", "operation"), checked against the grant. */
export function operation(host, set, name, args = {}, options = {}) {
  return post(host, `/op/${set}/${name}`, args, options);
}

async function post(host, path, args, { label = "desk-0", token } = {}) {
  const res = await request(host, {
    method: "POST",
    path,
    headers: {
      "Content-Type": "application/json",
      "X-Corvastel-Token": token ?? host.bridge.token,
      "X-Corvastel-Label": label,
    },
    body: JSON.stringify(args),
  });
  let value;
  try {
    value = JSON.parse(res.text);
  } catch {
    value = res.text;
  }
  return { status: res.status, value };
}
