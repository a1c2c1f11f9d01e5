// The document store as end-to-end tests see it: its files, and pages that
// listen to "doc-changed" and call commands from inside Chromium.
import { join } from "node:path";

export const APP_ID = "se.tuvsen.corvastel";

export function dataDir(host) {
  return join(host.configDir, APP_ID);
}

export function documentFile(host, name) {
  return join(dataDir(host), `${name}.json`);
}

/**
 * Makes the page listen to "doc-changed" over its own event socket, as the
 * page library does; each frame's raw text is kept in window.__changes.
 * Resolves once the host has acknowledged the listener.
 */
export async function listenForChanges(page, host, label) {
  await page.evaluate(
    async ({ label, token }) => {
      const query = new URLSearchParams({ label, token });
      const socket = new WebSocket(`ws://${location.host}/events?${query}`);
      window.__changes = [];
      await new Promise((resolve, reject) => {
        socket.addEventListener("open", resolve, { once: true });
        socket.addEventListener(
          "error",
          () => reject(new Error("event socket refused")),
          { once: true },
        );
      });
      const acknowledged = new Promise((resolve) => {
        socket.addEventListener("message", (message) => {
          const frame = JSON.parse(message.data);
          if (frame.listening === "doc-changed") resolve();
          if (frame.event === "doc-changed")
            window.__changes.push(message.data);
        });
      });
      socket.send(JSON.stringify({ listen: "doc-changed" }));
      await acknowledged;
      window.__socket = socket;
    },
    { label, token: host.bridge.token },
  );
}

/** Calls a host command from inside the page, as the window `label`. */
export function callFromPage(page, host, label, command, args) {
  return page.evaluate(
    async ({ label, token, command, args }) => {
      const response = await fetch(`/ipc/${command}`, {
        method: "POST",
        headers: {
          "Content-Type": "application/json",
          "X-Corvastel-Token": token,
          "X-Corvastel-Label": label,
        },
        body: args,
      });
      return { status: response.status, value: await response.json() };
    },
    // The arguments travel as text so their key order reaches the host as written.
    { label, token: host.bridge.token, command, args: JSON.stringify(args) },
  );
}

export function changesOf(page) {
  return page.evaluate(() => window.__changes.slice());
}
