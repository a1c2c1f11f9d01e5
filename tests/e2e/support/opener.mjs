// A stand-in default application, registered in a test's own XDG folders:
// it writes down each item it is asked to open, the folder it runs in and
// the environment it was started with.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const lines = (file) =>
  existsSync(file) ? readFileSync(file, "utf8").split("\n") : [];

/**
 * Registers the opener under `data`/applications as the default application
 * for the content `types` in `config`/mimeapps.list; its notes go to `dir`.
 */
export function registerOpener({ dir, data, config, types }) {
  const marker = join(dir, "opened.txt");
  const folders = join(dir, "folders.txt");
  const environment = join(dir, "environment.txt");
  mkdirSync(join(data, "applications"), { recursive: true });
  mkdirSync(config, { recursive: true });
  const program = join(dir, "opener.sh");
  writeFileSync(
    program,
    `#!/bin/sh\nenv > '${environment}'\nprintf '%s\\n' "$1" >> '${marker}'\npwd >> '${folders}'\n`,
    { mode: 0o755 },
  );
  writeFileSync(
    join(data, "applications", "corvastel-test-opener.desktop"),
    [
      "[Desktop Entry]",
      "Type=Application",
      "Name=Test opener",
      `Exec=${program} %u`,
      `MimeType=${types.map((type) => `${type};`).join("")}`,
      "",
    ].join("\n"),
  );
  writeFileSync(
    join(config, "mimeapps.list"),
    "[Default Applications]\n" +
      types.map((type) => `${type}=corvastel-test-opener.desktop\n`).join(""),
  );
  return {
    /** What the opener was asked to open, in order. */
    opened: () => lines(marker),
    /** The folders it ran in, in order. */
    folders: () => lines(folders),
    /** The environment it was last started with, one variable a line. */
    environment: () => lines(environment),
  };
}

/** The stand-in default application for text files, in the home's own folders. */
export const textOpenerIn = (home) =>
  registerOpener({
    dir: home,
    data: join(home, "data"),
    config: join(home, "config"),
    types: ["text/plain"],
  });

/** A path the opener was given, as a path even when it came as a file URL. */
export const asPath = (text) =>
  text.startsWith("file://") ? fileURLToPath(text) : text;
