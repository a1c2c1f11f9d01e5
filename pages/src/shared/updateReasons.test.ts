import { describe, expect, it } from "vitest";
import { en } from "./dictionaries/en";
import { sv } from "./dictionaries/sv";
import { REASON_KEYS, UPDATE_REASONS, reasonOf, updateReason } from "./updateReasons";

describe("updateReason", () => {
  it.each<[unknown, string]>([
    ["unreachable: the server did not answer in time", "unreachable"],
    ["unverified: the package is signed with another key", "unverified"],
    ["too-large: the answer is larger than 100 bytes", "too-large"],
    ["wrong-release: the signed version 0.1.0 is not newer than 0.2.0", "wrong-release"],
    ["cancelled: the download was stopped", "cancelled"],
    [new Error("interrupted: the answer ended early"), "interrupted"],
    // Not the updater's words: a refusal, a broken host connection, nothing.
    ["operation updater:check is not allowed for window x", "failed"],
    ["nonsense: x", "failed"],
    ["unverified:no space", "failed"],
    [undefined, "failed"],
    [42, "failed"],
  ])("reads %j as %s", (error, reason) => {
    expect(updateReason(error)).toBe(reason);
  });

  it("takes only known words from the broadcast", () => {
    expect(reasonOf("too-slow")).toBe("too-slow");
    expect(reasonOf("cancelled")).toBe("failed");
    expect(reasonOf(undefined)).toBe("failed");
  });

  it("keeps the server's own text for a server that did not answer", () => {
    expect(REASON_KEYS.unreachable).toBe("update.error");
    expect(en["update.error"]).toBe("Couldn't reach the update server.");
  });

  it.each(UPDATE_REASONS)("says why (%s) in both languages, each in its own words", (reason) => {
    const key = REASON_KEYS[reason];
    expect(en[key]).toBeTruthy();
    expect(sv[key]).toBeTruthy();
    expect(sv[key]).not.toBe(en[key]);
    if (reason !== "unreachable") expect(en[key]).not.toBe(en["update.error"]);
  });
});
