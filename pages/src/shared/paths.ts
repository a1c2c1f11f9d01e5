// The host's paths are separated by "/" alone: a backslash is an ordinary
// character of a file name here, and reading it as a separator would put an
// undone move or rename under a name the item never had.

function lastSeparator(path: string): number {
  return path.lastIndexOf("/");
}

/** The folder part of a path; a path with no separator after its first character is its own parent. */
export function parentDir(path: string): string {
  const at = lastSeparator(path);
  return at > 0 ? path.slice(0, at) : path;
}

/** The last part of a path, after its last separator. */
export function baseName(path: string): string {
  return path.slice(lastSeparator(path) + 1);
}
