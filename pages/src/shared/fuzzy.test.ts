import { describe, expect, it } from "vitest";
import { fuzzyScore } from "./fuzzy";

describe("fuzzyScore", () => {
  it.each([
    ["note", "Notes.txt", 1191],
    ["nt", "Notes.txt", 36.75],
    ["  NOTE ", "notes.txt", 1191],
    ["tes", "Notes.txt", 1000 - 10 - 9],
    ["", "anything", 1],
    ["   ", "anything", 1],
    ["q", "", 0],
    ["xyz", "Notes.txt", 0],
    // The x lies 6 letters past the n, inside a word: more than 1.5 × 2 apart.
    ["nx", "notes.txt", 0],
    // The same spread is allowed when the later letter starts a word.
    ["nt", "no tes", 10 + 5 + 15 + (10 + 15 - 2) - 6 / 4],
    // "b r" skips the space; r starts a word after "-", so its distance is no gap.
    ["b r", "big-report", 10 + 5 + 15 + (10 + 15 - 3) - 10 / 4],
    // A letter far ahead costs at most 10; here b starts a word 16 past a.
    ["ab", "a" + "x".repeat(15) + " b", 10 + 5 + 15 + (10 + 15 - 10) - 18 / 4],
    // Letters inside words may lie up to 1.5 × the query's letters apart in all.
    ["ab", "axxxb", 10 + 5 + 15 + (10 - 3) - 5 / 4],
    ["ab", "axxxxb", 0],
    // Spaces in the query do not count towards that allowance.
    ["a b", "axxxb", 10 + 5 + 15 + (10 - 3) - 5 / 4],
    ["a b", "axxxxb", 0],
  ])("%j against %j scores %d", (query, text, expected) => {
    expect(fuzzyScore(query, text)).toBeCloseTo(expected, 10);
  });

  it("may score a plain substring at or below zero in a long text", () => {
    expect(fuzzyScore("z", "a".repeat(1000) + "z")).toBe(1000 - 5000 - 1001);
  });

  it("scores a spread match at least 1", () => {
    const text = "a_b_c_" + "x".repeat(400);
    expect(fuzzyScore("abc", text)).toBe(1);
  });

  it("prefers a run of adjacent letters to scattered ones", () => {
    expect(fuzzyScore("ab", "xaby")).toBeGreaterThan(0);
    expect(fuzzyScore("ac", "abcd")).toBeLessThan(fuzzyScore("ac", "ac-x"));
  });
});
