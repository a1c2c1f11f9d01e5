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
