// A loopback update server for the updater's tests: a manifest and packages
// that the test changes between cases, signed with keys made at test time
// by Debian's minisign.
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import {
  copyFileSync,
  mkdtempSync,
  readFileSync,
  writeFileSync,
} from "node:fs";
import http from "node:http";
import { join } from "node:path";
import { E2E_EXE, ROOT } from "./host.mjs";

/** The end-to-end build as a newer release: the update package the tests serve. */
export const NEXT_EXE = join(ROOT, "out", "corvastel-e2e-next");

/**
 * The end-to-end executable (or `source`) copied into a folder of its own inside `dir`,
 * so that an update may replace it; with the environment that points it at
 * the test's server and key.
 */
export function installedCopy(dir, server, key, maxBytes, source = E2E_EXE) {
  const folder = mkdtempSync(join(dir, "app-"));
  const exe = join(folder, "corvastel");
  copyFileSync(source, exe);
  const env = {
    CORVASTEL_TEST_UPDATE_ENDPOINT: server.endpoint,
    CORVASTEL_TEST_UPDATE_PUBKEY: key.pubkey,
    CORVASTEL_TEST_UPDATE_MAX_BYTES: String(maxBytes),
  };
  return { folder, exe, env, original: sha256(readFileSync(exe)) };
}

/** A key pair made now in `dir`: name.pub and name.key. */
export function makeKey(dir, name) {
  execFileSync("minisign", [
    "-G",
    "-W",
    "-f",
    "-p",
    join(dir, `${name}.pub`),
    "-s",
    join(dir, `${name}.key`),
  ]);
  return {
    name,
    // The form the configuration keeps: Base64 of the whole public-key file.
    pubkey: readFileSync(join(dir, `${name}.pub`)).toString("base64"),
  };
}

/** This machine's platform as the manifest and the signed releases name it. */
export const PLATFORM = `linux-${{ x64: "x86_64", arm64: "aarch64" }[process.arch] ?? process.arch}`;

/** The trusted comment the maker signs a release with: "corvastel <version> <platform>". */
export function releaseComment(version, platform = PLATFORM) {
  return `corvastel ${version} ${platform}`;
}

/**
 * Signs `file` with the key and the trusted comment (by default that of
 * release 0.2.0 for this platform); the Base64 of the signature file, as the
 * manifest carries it.
 */
export function sign(dir, key, file, comment = releaseComment("0.2.0")) {
  const signature = join(
    dir,
    `${key.name}-${Date.now()}-${Math.random()}.minisig`,
  );
  execFileSync("minisign", [
    "-S",
    "-s",
    join(dir, `${key.name}.key`),
    "-t",
    comment,
    "-m",
    file,
    "-x",
    signature,
  ]);
  return readFileSync(signature).toString("base64");
}

export function sha256(bytes) {
  return createHash("sha256").update(bytes).digest("hex");
}

/** Writes bytes to a file in `dir` and answers its path. */
export function fileOf(dir, name, bytes) {
  const path = join(dir, name);
  writeFileSync(path, bytes);
  return path;
}

/**
 * Serves "/latest.json" and "/package" as `serve` says; `serve` is changed by
 * the test between cases:
 *   manifest: text of the manifest, "stall" to never answer, or "missing"
 *   to answer 404;
 *   package: bytes; packageMode: "whole", "truncated" (announces every byte,
 *   sends half, then hangs up), "stalled" (announces every byte, sends half,
 *   then sends nothing more and keeps the connection open), "trickle"
 *   (announces every byte, then sends 1 KiB every `trickleMs`), "delayed"
 *   (announces every byte, sends them all after `delayMs`) or "chunked"
 *   (no announced length).
 * It counts the manifest's requests in `state.asked`.
 */
export async function startUpdateServer() {
  const state = {
    manifest: "{}",
    package: Buffer.alloc(0),
    packageMode: "whole",
    trickleMs: 500,
    delayMs: 3000,
    /** How many times a package was asked for. */
    packageAsked: 0,
    /** How many times the manifest was asked for. */
    asked: 0,
  };
  const server = http.createServer((req, res) => {
    if (req.url === "/latest.json") {
      state.asked += 1;
      if (state.manifest === "stall") return; // never answered
      if (state.manifest === "missing") return res.writeHead(404).end();
      res.writeHead(200, { "Content-Type": "application/json" });
      return res.end(state.manifest);
    }
    if (req.url === "/package") {
      state.packageAsked += 1;
      const bytes = state.package;
      if (state.packageMode === "chunked") {
        res.writeHead(200, { "Content-Type": "application/octet-stream" });
        return res.end(bytes);
      }
      res.writeHead(200, {
        "Content-Type": "application/octet-stream",
        "Content-Length": bytes.length,
      });
      if (state.packageMode === "truncated") {
        res.write(bytes.subarray(0, bytes.length >> 1), () => res.destroy());
        return;
      }
      if (state.packageMode === "delayed") {
        const timer = setTimeout(() => res.end(bytes), state.delayMs);
        res.on("close", () => clearTimeout(timer));
        return;
      }
      if (state.packageMode === "trickle") {
        let sent = 0;
        const timer = setInterval(() => {
          if (res.destroyed) return clearInterval(timer);
          res.write(bytes.subarray(sent, sent + 1024));
          sent += 1024;
          if (sent >= bytes.length) {
            clearInterval(timer);
            res.end();
          }
        }, state.trickleMs);
        res.on("close", () => clearInterval(timer));
        return;
      }
      if (state.packageMode === "stalled") {
        res.write(bytes.subarray(0, bytes.length >> 1));
        return;
      }
      return res.end(bytes);
    }
    res.writeHead(404).end();
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    state,
    endpoint: `${origin}/latest.json`,
    packageUrl: `${origin}/package`,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(resolve);
      }),
  };
}

/** A manifest that offers `version` for this machine's platform. */
export function manifest(version, url, signature) {
  return JSON.stringify({
    version,
    notes: "",
    pub_date: "2026-12-01T00:00:00Z",
    platforms: { [PLATFORM]: { url, signature } },
  });
}
