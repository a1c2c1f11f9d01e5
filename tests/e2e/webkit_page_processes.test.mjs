// The page's web process takes the allocator settings that spare it
// remapping and clearing memory for every painted frame, unless the user
// set glibc's tunables already, which are then left as they are.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { PRODUCT_EXE, startHost, waitFor } from "./support/host.mjs";
import { nameOf, tree } from "../../bench/desk_memory/pss.mjs";

// glibc parses the variable in place as the process starts, so the kernel's
// copy of the environment ends at the first setting.
const tunablesOf = (pid) =>
  readFileSync(`/proc/${pid}/environ`, "utf8")
    .split("\0")
    .find((entry) => entry.startsWith("GLIBC_TUNABLES="));

for (const { what, env, expected } of [
  {
    what: "the product's own settings",
    env: {},
    expected: "GLIBC_TUNABLES=glibc.malloc.mmap_threshold=8388608",
  },
  {
    what: "the user's settings, left alone",
    env: { GLIBC_TUNABLES: "glibc.malloc.perturb=0" },
    expected: "GLIBC_TUNABLES=glibc.malloc.perturb=0",
  },
]) {
  test(`the web process starts with ${what}`, async () => {
    const host = await startHost({
      exe: PRODUCT_EXE,
      env: { LANG: "C", ...env },
    });
    try {
      let web;
      assert.ok(
        await waitFor(
          () =>
            (web = tree(host.child.pid).find((pid) =>
              nameOf(pid).startsWith("WebKitWebProces"),
            )) !== undefined,
          { tries: 400, delay: 50 },
        ),
        "no web process",
      );
      assert.equal(tunablesOf(web), expected);
    } finally {
      await host.stop();
    }
  });
}
