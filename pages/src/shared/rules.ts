import { categoryOf } from "./categories";
import { memberPaths, type FenceRecord, type FenceRule, type LayoutDoc } from "./layoutDoc";
import type { FolderEntry } from "./types";

export const DAY_MS = 86_400_000;

type RuleEntry = Pick<FolderEntry, "path" | "name" | "ext" | "is_dir" | "virt" | "modified">;

/**
 * One name pattern as an expression over the whole name, letter case ignored:
 * "*" is any run of characters (none included), "?" exactly one; everything
 * else stands for itself.
 *
 * Spelled naively, every "*" becomes its own ".*" and a name that nearly
 * matches makes the engine try every way of sharing the name among them,
 * which grows with the name's length to the power of the stars. Here the
 * pieces between stars are each placed at their first fit, never revisited:
 * a lookahead captures the run up to the piece and the back reference
 * consumes it, and a lookahead does not give back what it matched. Placing
 * each piece as early as possible leaves the most room for the rest, so this
 * finds a match whenever one exists, in time proportional to the name's
 * length times the pattern's.
 */
export function patternRegex(pattern: string): RegExp {
  const [first = "", ...rest] = pattern
    .trim()
    .replace(/[.+^${}()|[\]\\]/g, "\\$&")
    .replace(/\?/g, ".")
    .split(/\*+/);
  const last = rest.pop();
  const middle = rest.map((piece, i) => `(?=(.*?${piece}))\\${i + 1}`).join("");
  const tail = last === undefined ? "" : `.*${last}`;
  return new RegExp(`^${first}${middle}${tail}$`, "isu");
}

// Stored rules are not checked on load, so read their fields defensively.
function patternsOf(rule: FenceRule): string[] {
  if (typeof rule.pattern !== "string") return [];
  return rule.pattern
    .split(",")
    .map((part) => part.trim())
    .filter((part) => part !== "");
}

function matchesPattern(rule: FenceRule, entry: RuleEntry): boolean {
  return patternsOf(rule).some((part) => patternRegex(part).test(entry.name));
}

function holdsCategory(rule: FenceRule, entry: RuleEntry): boolean {
  return Array.isArray(rule.cats) && rule.cats.includes(categoryOf(entry));
}

/** Whether the entry's name matches one of the rule's patterns, or its category is one of the rule's. */
export function ruleMatches(rule: FenceRule, entry: RuleEntry): boolean {
  return matchesPattern(rule, entry) || holdsCategory(rule, entry);
}

/** Whether the entry has been untouched for longer than the rule's age limit. */
export function isAged(rule: FenceRule, entry: RuleEntry, now: number): boolean {
  const days = rule.olderThanDays;
  return (
    typeof days === "number" &&
    days !== 0 &&
    entry.modified > 0 &&
    now - entry.modified > days * DAY_MS
  );
}

type RuleFence = FenceRecord & { rule: FenceRule };

/**
 * Files entries into the group fences that have rules, changing the layout in
 * place, and returns how many were placed. A name pattern beats age, age beats
 * category and category beats catch-all; within each step the earlier fence
 * wins. With `agedOnly`, only age counts. Items already in any fence and shell
 * items are left alone.
 */
export function applyRules(
  layout: LayoutDoc,
  entries: readonly RuleEntry[],
  now: number = Date.now(),
  agedOnly: boolean = false,
): number {
  const ruled = layout.fences.filter(
    (fence): fence is RuleFence => fence.kind === "group" && fence.rule != null,
  );
  if (ruled.length === 0) return 0;

  // Each pattern is made into its expression once for all the entries.
  const patterns = new Map(ruled.map((fence) => [fence, patternsOf(fence.rule).map(patternRegex)]));
  const namedBy = (fence: RuleFence, entry: RuleEntry) =>
    patterns.get(fence)!.some((regex) => regex.test(entry.name));

  const placed = new Set<string>();
  for (const fence of layout.fences) {
    for (const item of memberPaths(fence)) placed.add(item);
  }

  let count = 0;
  for (const entry of entries) {
    if (placed.has(entry.path) || entry.virt) continue;

    const target = agedOnly
      ? ruled.find((fence) => isAged(fence.rule, entry, now))
      : // A fence whose pattern is blank has no patterns, so it never wins this first step.
        (ruled.find((fence) => namedBy(fence, entry)) ??
        ruled.find((fence) => isAged(fence.rule, entry, now)) ??
        ruled.find((fence) => holdsCategory(fence.rule, entry)) ??
        ruled.find((fence) => fence.rule.catchAll === true));
    if (!target) continue;

    target.items.push(entry.path);
    delete layout.loose[entry.path];
    placed.add(entry.path);
    count += 1;
  }
  return count;
}
