// The memory a process and everything it started take: proportional set
// size (PSS) from /proc, which shares each shared page among its users.
import { readFileSync, readdirSync } from "node:fs";

function parentOf(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
  } catch {
    return undefined;
  }
}

export function nameOf(pid) {
  try {
    return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return "?";
  }
}

export function pssKiB(pid) {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    return Number(/^Pss:\s+(\d+) kB/m.exec(rollup)[1]);
  } catch {
    return 0;
  }
}

/**
 * Memory only this process holds (private clean and dirty pages): unlike
 * PSS, it does not shrink when other programs map the same libraries.
 */
export function privateKiB(pid) {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
    const field = (name) =>
      Number(new RegExp(`^${name}:\\s+(\\d+) kB`, "m").exec(rollup)[1]);
    return field("Private_Clean") + field("Private_Dirty");
  } catch {
    return 0;
  }
}

export function tree(root) {
  const pids = readdirSync("/proc")
    .filter((p) => /^\d+$/.test(p))
    .map(Number);
  const out = [root];
  for (let grew = true; grew;) {
    grew = false;
    for (const pid of pids) {
      if (!out.includes(pid) && out.includes(parentOf(pid))) {
        out.push(pid);
        grew = true;
      }
    }
  }
  return out;
}

/** PSS of a process and all below it, in MiB. */
export function treePssMiB(root) {
  return tree(root).reduce((sum, pid) => sum + pssKiB(pid), 0) / 1024;
}
