// Paths may use either separator: the host's own paths and those of shell
// items are not always spelled alike.

function lastSeparator(path: string): number {
  return Math.max(path.lastIndexOf("\\"), path.lastIndexOf("/"));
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
