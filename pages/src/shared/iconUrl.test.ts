import { describe, expect, it } from "vitest";
import { iconUrl } from "./iconUrl";

describe("iconUrl", () => {
  it.each([
    ["/home/ada/Desktop/a.txt", 48, 5, "/cvicon/?p=%2Fhome%2Fada%2FDesktop%2Fa.txt&s=48&v=5"],
    ["/d/my file.pdf", 32, 0, "/cvicon/?p=%2Fd%2Fmy%20file.pdf&s=32&v=0"],
    ["/d/#1 & co", 32, 0, "/cvicon/?p=%2Fd%2F%231%20%26%20co&s=32&v=0"],
    ["/d/Räksmörgås.odt", 32, 0, "/cvicon/?p=%2Fd%2FR%C3%A4ksm%C3%B6rg%C3%A5s.odt&s=32&v=0"],
    ["/d/a+b=c?.txt", 32, 0, "/cvicon/?p=%2Fd%2Fa%2Bb%3Dc%3F.txt&s=32&v=0"],
    ["/d/-_.!~*'()", 32, 0, "/cvicon/?p=%2Fd%2F-_.!~*'()&s=32&v=0"],
    ["/d/a", 47.5, 1_700_000_000_123, "/cvicon/?p=%2Fd%2Fa&s=48&v=1700000000123"],
    ["/d/a", 47.49, 0, "/cvicon/?p=%2Fd%2Fa&s=47&v=0"],
  ])("%s at %d px (v=%d)", (path, size, modified, expected) => {
    expect(iconUrl({ path, modified }, size)).toBe(expected);
  });

  it.each([
    "/d/my file #2 & more.txt",
    "/d/日本語/ünïcödé 🦊.png",
    "::{645FF040-5081-101B-9EC6-08002B30309D}",
  ])("the query reader gets %s back unchanged and no key i is sent", (path) => {
    const params = new URL(iconUrl({ path, modified: 9 }, 24), "http://127.0.0.1").searchParams;
    expect(params.get("p")).toBe(path);
    expect([...params.keys()]).toEqual(["p", "s", "v"]);
  });
});
