// Looks at the X display the way a user sees it: windows found by title and
// role, their place and frame, the work area; a private display with a
// window manager for tests that need real frames and work areas.
import { execFile } from "node:child_process";
import { promisify } from "node:util";

const run = promisify(execFile);

async function tool(display, command, args) {
  try {
    const { stdout } = await run(command, args, {
      env: { ...process.env, DISPLAY: display },
    });
    return stdout;
  } catch (error) {
    if (error.code === 1 && command === "xdotool") return ""; // nothing found
    throw error;
  }
}

function cardinals(text) {
  const match = /=\s*([\d, ]+)$/m.exec(text);
  return match ? match[1].split(",").map((n) => Number(n.trim())) : [];
}

/** The visible windows of `pid` titled exactly `title` with role `role`. */
export async function findWindows(display, { pid, title, role }) {
  const ids = (
    await tool(display, "xdotool", [
      "search",
      "--all",
      "--onlyvisible",
      "--pid",
      String(pid),
      "--name",
      `^${title}$`,
    ])
  )
    .split("\n")
    .filter(Boolean);
  const found = [];
  for (const id of ids) {
    let text;
    try {
      text = await tool(display, "xprop", ["-id", id, "WM_WINDOW_ROLE"]);
    } catch (error) {
      // A window destroyed between the search and this look (one being
      // closed, say) is simply no longer there.
      if (/BadWindow/.test(error.stderr ?? "")) continue;
      throw error;
    }
    if (text.includes(`= "${role}"`)) found.push(id);
  }
  return found;
}

/** The window's inner rectangle on the screen and its frame widths. */
export async function placement(display, id) {
  const info = await tool(display, "xwininfo", ["-id", id]);
  const field = (name) =>
    Number(new RegExp(`${name}:\\s+(-?\\d+)`).exec(info)[1]);
  const [left = 0, right = 0, top = 0, bottom = 0] = cardinals(
    await tool(display, "xprop", ["-id", id, "_NET_FRAME_EXTENTS"]),
  );
  return {
    x: field("Absolute upper-left X"),
    y: field("Absolute upper-left Y"),
    width: field("Width"),
    height: field("Height"),
    frame: { left, right, top, bottom },
  };
}

/** The window manager's work area of the first desktop. */
export async function workArea(display) {
  const [x, y, width, height] = cardinals(
    await tool(display, "xprop", ["-root", "_NET_WORKAREA"]),
  );
  return { x, y, width, height };
}

/** Closes the window the way its close button does: through the window manager. */
export async function closeWindow(display, id) {
  await tool(display, "xdotool", ["windowactivate", "--sync", id]);
  await tool(display, "xdotool", ["key", "--clearmodifiers", "alt+F4"]);
}
