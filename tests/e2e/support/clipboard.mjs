// Another X client that holds files on the clipboard as the desktop's file
// managers put them there, cut or copied, until it is killed.
import { spawn } from "node:child_process";
import { pathToFileURL } from "node:url";

/** xclip offering `paths` as cut (`cut` true) or copied files on `display`. */
export function offerFiles(display, paths, { cut = false } = {}) {
  const owner = spawn(
    "xclip",
    ["-selection", "clipboard", "-t", "x-special/gnome-copied-files"],
    {
      env: { ...process.env, DISPLAY: display },
      stdio: ["pipe", "ignore", "ignore"],
    },
  );
  owner.stdin.end(
    [cut ? "cut" : "copy", ...paths.map((p) => pathToFileURL(p).href)].join(
      "\n",
    ),
  );
  return owner;
}
