import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { ROOT, PRODUCT_EXE, startHost, waitFor } from "./support/host.mjs";

function deskWindowId() {
  try {
    const out = execFileSync(
      "xdotool",
      ["search", "--onlyvisible", "--name", "^Corvastel$"],
      {
        encoding: "utf8",
      },
    );
    return out.split("\n").filter(Boolean)[0];
  } catch {
    return undefined;
  }
}

function distinctColours(file) {
  return Number(
    execFileSync("identify", ["-format", "%k", file], { encoding: "utf8" }),
  );
}

test("the product build shows the desk page in a WebKitGTK desk window", async () => {
  const host = await startHost({ exe: PRODUCT_EXE, env: { LANG: "C" } });
  const shots = join(ROOT, "out", "screenshots");
  mkdirSync(shots, { recursive: true });
  const file = join(shots, "webkit-desk.png");
  try {
    let id;
    assert.ok(
      await waitFor(() => (id = deskWindowId()) !== undefined),
      "a desk window is mapped",
    );
    // The page draws its badge once WebKit has loaded it from the bridge.
    const drawn = await waitFor(
      () => {
        execFileSync("import", ["-window", id, file]);
        return distinctColours(file) > 1;
      },
      { tries: 120, delay: 250 },
    );
    assert.ok(drawn, `the desk window shows the page (screenshot ${file})`);
    const geometry = execFileSync("xwininfo", ["-id", id], {
      encoding: "utf8",
    });
    assert.match(geometry, /Width: [1-9]/);
  } finally {
    const { code } = await host.stop();
    assert.equal(code, 0);
  }
});
