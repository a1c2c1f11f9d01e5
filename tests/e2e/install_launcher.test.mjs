// The install rules under any prefix: the launcher starts the installed
// program from wherever it was installed, by name where the prefix's bin
// folder is on the standard PATH and by its full path elsewhere; the manual
// page and the Debian documents go with it.
import { test, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ROOT } from "./support/host.mjs";

const dirs = [];
after(() => dirs.forEach((d) => rmSync(d, { recursive: true, force: true })));

/** Installs the build with `prefix`, staged under `destdir` when given; answers the launcher's text. */
function install(prefix, destdir) {
  execFileSync("cmake", ["--install", join(ROOT, "out"), "--prefix", prefix], {
    env: { ...process.env, ...(destdir ? { DESTDIR: destdir } : {}) },
    stdio: "ignore",
  });
  const root = destdir ? join(destdir, prefix) : prefix;
  return {
    root,
    launcher: readFileSync(
      join(root, "share/applications/se.tuvsen.corvastel.desktop"),
      "utf8",
    ),
  };
}

/** The Exec line's program, unquoted and unescaped as a desktop reads it. */
function execProgram(launcher) {
  const line = /^Exec=(.*)$/m.exec(launcher)[1].replace(/\\\\/g, "\\");
  const quoted = /^"((?:[^"\\]|\\.)*)"/.exec(line);
  const program = quoted
    ? quoted[1].replace(/\\(.)/g, "$1")
    : line.split(" ")[0];
  return program.replace(/%%/g, "%");
}

test("a prefix whose bin folder is not on the standard PATH gets the program's full path", () => {
  for (const folder of ["opt/corvastel", "My Apps/100% corvastel"]) {
    const dir = mkdtempSync(join(tmpdir(), "corvastel-install-"));
    dirs.push(dir);
    const prefix = join(dir, folder);
    const { launcher } = install(prefix);
    const program = execProgram(launcher);
    assert.equal(program, join(prefix, "bin/corvastel"), launcher);
    assert.ok(existsSync(program));
    assert.ok(existsSync(join(prefix, "share/man/man1/corvastel.1.gz")));
    for (const doc of ["copyright", "changelog.Debian.gz"])
      assert.ok(existsSync(join(prefix, "share/doc/corvastel", doc)), doc);
  }
});

test("a prefix on the standard PATH names the program alone", () => {
  for (const prefix of ["/usr", "/usr/local"]) {
    const destdir = mkdtempSync(join(tmpdir(), "corvastel-install-"));
    dirs.push(destdir);
    const { launcher, root } = install(prefix, destdir);
    assert.match(launcher, /^Exec=corvastel$/m);
    assert.ok(existsSync(join(root, "bin/corvastel")));
  }
});
