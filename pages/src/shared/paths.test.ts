import { describe, expect, it } from "vitest";
import { baseName, parentDir } from "./paths";

describe.each([
  ["/home/ada/Desktop/notes.txt", "/home/ada/Desktop", "notes.txt"],
  ["/home/ada/Desktop/q1\\q2.txt", "/home/ada/Desktop", "q1\\q2.txt"],
  ["/home/ada\\b/notes.txt", "/home/ada\\b", "notes.txt"],
  ["/home/ada/Desktop/a\\", "/home/ada/Desktop", "a\\"],
  ["notes.txt", "notes.txt", "notes.txt"],
  ["/notes.txt", "/", "notes.txt"],
  ["/etc", "/", "etc"],
  ["/", "/", ""],
  ["/home/ada/Desktop/", "/home/ada/Desktop", ""],
  ["", "", ""],
])("%j", (path, parent, base) => {
  it(`has the parent ${JSON.stringify(parent)}`, () => expect(parentDir(path)).toBe(parent));
  it(`has the base name ${JSON.stringify(base)}`, () => expect(baseName(path)).toBe(base));
});
