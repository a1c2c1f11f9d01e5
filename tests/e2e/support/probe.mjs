// Drives the probe build of the product (WebKitGTK windows plus a test-only
// hook): runs script in the page of a window and gives back its result.
import { createInterface } from "node:readline";
import { PROBE_EXE, startHost, waitFor } from "./host.mjs";

/**
 * Starts the probe executable (options.exe: a copy of it elsewhere).
 * `run(label, body)` runs `body` as an async function in that window's page
 * and resolves with its JSON result; it rejects when the window or the
 * script fails.
 */
export async function startProbe(options = {}) {
  const host = await startHost({
    ...options,
    exe: options.exe ?? PROBE_EXE,
    stdin: "pipe",
  });
  const pending = new Map();
  let next = 1;
  createInterface({ input: host.child.stdout }).on("line", (line) => {
    let answer;
    try {
      answer = JSON.parse(line);
    } catch {
      return;
    }
    const waiter = pending.get(answer.id);
    if (!waiter) return;
    pending.delete(answer.id);
    if ("error" in answer) waiter.reject(new Error(answer.error));
    else waiter.resolve(answer.value);
  });
  const run = (label, body) =>
    new Promise((resolve, reject) => {
      const id = next++;
      pending.set(id, { resolve, reject });
      host.child.stdin.write(
        JSON.stringify({ id, label, script: body }) + "\n",
      );
    });
  /** Resolves once the window's page has drawn its root element. */
  const pageReady = async (label, selector) =>
    waitFor(
      async () => {
        try {
          return await run(
            label,
            `return document.querySelector(${JSON.stringify(selector)}) !== null`,
          );
        } catch {
          return false;
        }
      },
      { tries: 240, delay: 250 },
    );
  return { ...host, run, pageReady };
}
