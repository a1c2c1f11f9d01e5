import { describe, expect, it } from "vitest";
import { baseName, parentDir } from "./paths";

describe.each([
  ["/home/ada/Desktop/notes.txt", "/home/ada/Desktop", "notes.txt"],
  ["C:\\Users\\ada\\Desktop\\notes.txt", "C:\\Users\\ada\\Desktop", "notes.txt"],
  ["/home/ada\\mixed/notes.txt", "/home/ada\\mixed", "notes.txt"],
  ["notes.txt", "notes.txt", "notes.txt"],
  ["/notes.txt", "/notes.txt", "notes.txt"],
  ["/home/ada/Desktop/", "/home/ada/Desktop", ""],
  ["", "", ""],
])("%j", (path, parent, base) => {
  it(`has the parent ${JSON.stringify(parent)}`, () => expect(parentDir(path)).toBe(parent));
  it(`has the base name ${JSON.stringify(base)}`, () => expect(baseName(path)).toBe(base));
});
