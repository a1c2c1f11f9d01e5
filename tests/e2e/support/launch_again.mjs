// A second launch of the program in a running host's session, as the user
// would start it.
import { spawn } from "node:child_process";
import { E2E_EXE } from "./host.mjs";

/**
 * Launches `exe` with `args` in the host's environment and resolves with its
 * exit and everything it wrote. A launch that does not end by itself is
 * ended, so the test fails instead of waiting for ever.
 */
export function launchAgain(host, args = [], exe = E2E_EXE) {
  const child = spawn(exe, args, {
    env: host.env,
    stdio: ["ignore", "pipe", "pipe"],
  });
  let output = "";
  child.stdout.on("data", (d) => (output += d));
  child.stderr.on("data", (d) => (output += d));
  const bound = setTimeout(() => child.kill("SIGKILL"), 30000);
  return new Promise((resolve) =>
    child.on("exit", (code, signal) => {
      clearTimeout(bound);
      resolve({ code, signal, output });
    }),
  );
}
