// Changes to a group fence's sorting rule from the rule submenu.
import type { Category, FenceRule } from "../../shared";

/** The categories in the order the rule submenu lists them. */
export const RULE_MENU_CATEGORIES: readonly Category[] = [
  "documents",
  "images",
  "media",
  "archives",
  "apps",
  "folders",
  "other",
];

/** The age choices in days; 0 turns the age condition off. */
export const RULE_AGE_CHOICES: readonly number[] = [0, 7, 30, 90, 365];

/** Whether a rule still says anything; one that does not is removed. */
export function ruleHasCondition(rule: FenceRule): boolean {
  return (
    rule.cats.length > 0 ||
    rule.pattern.trim() !== "" ||
    rule.catchAll ||
    (rule.olderThanDays !== undefined && rule.olderThanDays !== 0)
  );
}

/**
 * Applies a change to a copy of the stored rule (or an empty one) and gives the
 * rule to store, or undefined when it no longer has any condition.
 */
export function editRule(
  stored: FenceRule | undefined,
  change: (rule: FenceRule) => void,
): FenceRule | undefined {
  const rule: FenceRule = stored
    ? { ...stored, cats: [...stored.cats] }
    : { cats: [], pattern: "", catchAll: false };
  change(rule);
  return ruleHasCondition(rule) ? rule : undefined;
}

/** Removes a category that is there (the others keep their order), or appends it. */
export function toggleCategory(rule: FenceRule, category: Category): void {
  const at = rule.cats.indexOf(category);
  if (at >= 0) rule.cats.splice(at, 1);
  else rule.cats.push(category);
}

/** Sets the age condition; 0 removes it. */
export function setRuleAge(rule: FenceRule, days: number): void {
  if (days === 0) delete rule.olderThanDays;
  else rule.olderThanDays = days;
}
