// The host's paths are separated by "/" alone: a backslash is an ordinary
// character of a file name here, and reading it as a separator would put an
// undone move or rename under a name the item never had.

function lastSeparator(path: string): number {
  return path.lastIndexOf("/");
}

/**
 * The folder part of a path; a bare name is its own parent. A path whose only
 * separator is its first character lies in the root folder "/" (taking the
 * whole path there left a portal in a top-level folder unable to go up).
 */
export function parentDir(path: string): string {
  const at = lastSeparator(path);
  if (at > 0) return path.slice(0, at);
  return at === 0 && path.length > 1 ? "/" : path;
}

/** The last part of a path, after its last separator. */
export function baseName(path: string): string {
  return path.slice(lastSeparator(path) + 1);
}

/** A folder's path without the separators that may trail it; the root stays "/". */
function withoutTrailingSeparators(path: string): string {
  return path.replace(/\/+$/, "") || (path.startsWith("/") ? "/" : "");
}

/**
 * Whether `path` names the folder `root` or lies below it as written: it
 * begins with the root and what follows holds no ".." part, which could climb
 * out (directly, or from wherever a link inside leads). Letter case counts,
 * as it does in the file system; what links resolve to only the host knows.
 */
export function liesWithin(path: string, root: string): boolean {
  const base = withoutTrailingSeparators(root);
  const inner = withoutTrailingSeparators(path);
  if (base === "" || inner === "") return false;
  if (inner === base) return true;
  const prefix = base === "/" ? "/" : `${base}/`;
  return inner.startsWith(prefix) && !inner.slice(prefix.length).split("/").includes("..");
}
