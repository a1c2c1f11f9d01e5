import { describe, expect, it } from "vitest";
import { baseName, liesWithin, parentDir } from "./paths";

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

describe("liesWithin", () => {
  it.each([
    ["/home/u/Documents", "/home/u/Documents", true],
    ["/home/u/Documents/", "/home/u/Documents", true],
    ["/home/u/Documents", "/home/u/Documents/", true],
    ["/home/u/Documents/a/b", "/home/u/Documents", true],
    ["/home/u/Documents/a/./b", "/home/u/Documents", true],
    ["/home/u/Documents/a..b", "/home/u/Documents", true],
    ["/etc", "/", true],
    ["/home/u/Documents/../outside", "/home/u/Documents", false],
    ["/home/u/Documents/a/../..", "/home/u/Documents", false],
    ["/home/u/Documents/a/..", "/home/u/Documents", false],
    ["/home/u/Documents2", "/home/u/Documents", false],
    ["/home/u/documents/a", "/home/u/Documents", false],
    ["/home/u", "/home/u/Documents", false],
    ["/home/u", "/home/u/Documents/", false],
    ["", "/home/u/Documents", false],
    ["/home/u/Documents", "", false],
  ])("%j in %j: %s", (path, root, within) => {
    expect(liesWithin(path, root)).toBe(within);
  });
});
