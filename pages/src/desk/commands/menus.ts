// The entries of the desk's own menus, built when a menu opens from what the
// page is at that moment: the desktop menu and the fence menu with its rule
// submenu. What each entry does is asked of the page through `MenuEnv`.
import {
  hueColor,
  translate,
  type FenceIconSize,
  type FenceRecord,
  type FenceRule,
  type Point,
  type SortMode,
} from "../../shared";
import { DESK_ACTIONS, type DeskActionName } from "./deskActions";
import type { MenuEntry, OpenPrompt } from "../state/deskState";
import type { FenceChange } from "../state/deskOps";
import { currentFolder } from "../fences/portals";
import {
  editRule,
  RULE_AGE_CHOICES,
  RULE_MENU_CATEGORIES,
  setRuleAge,
  toggleCategory,
} from "../layouts/ruleEdit";

/** The fence colours offered, in order: -1 is the accent colour. */
export const FENCE_HUES: readonly number[] = [-1, 0, 25, 45, 95, 150, 185, 210, 250, 285, 320];

const ICON_SIZES: readonly FenceIconSize[] = ["auto", "small", "medium", "large"];
const GROUP_SORTS: readonly SortMode[] = ["manual", "name", "type", "date"];
const PORTAL_SORTS: readonly SortMode[] = ["name", "type", "date"];
const GAMES = [
  { widget: "aquarium", label: "game.aquarium", icon: "🐟", hue: 195 },
  { widget: "idlewar", label: "game.idlewar", icon: "⚔", hue: 25 },
] as const;

/** What the menus read from the page and ask of it. */
export interface MenuEnv {
  light(): boolean;
  layoutHidden(): boolean;
  canUndo(): boolean;
  /** The number of monitors. */
  monitorCount(): number;
  openPalette(): void;
  undo(): void;
  createFence(props: Partial<FenceRecord>, point?: Point): FenceRecord;
  editTitle(fenceId: string): void;
  newPortal(point: Point): void;
  newFolder(point: Point): void;
  autoSort(): void;
  toggleHidden(): void;
  refresh(): void;
  /** The system's menu of the desktop folder's background at the point. */
  systemMenu(point: Point): void;
  openSettings(): void;
  updateFence(id: string, change: FenceChange, undoable?: boolean): void;
  toggleRoll(fence: FenceRecord): void;
  openFolder(path: string): void;
  portalUp(fence: FenceRecord): void;
  removeFence(fence: FenceRecord): void;
  openPrompt(prompt: OpenPrompt): void;
  runRules(fence: FenceRecord): void;
}

function actionEntry(env: MenuEnv, name: DeskActionName): MenuEntry {
  const action = DESK_ACTIONS.find((a) => a.name === name)!;
  const menu = action.menu!;
  return {
    label: translate(menu.label),
    icon: menu.icon,
    hint: menu.hint,
    disabled: name === "undo" ? !env.canUndo() : false,
    action: () => (name === "undo" ? env.undo() : env.openPalette()),
  };
}

/** The menu of a right click on the empty desk at the point. */
export function deskMenuEntries(env: MenuEnv, point: Point): MenuEntry[] {
  return [
    actionEntry(env, "search"),
    { separator: true },
    {
      label: translate("desk.newFence"),
      icon: "＋",
      action: () => {
        const fence = env.createFence({ kind: "group", title: translate("fence.newTitle") }, point);
        env.editTitle(fence.id);
      },
    },
    { label: translate("desk.newPortal"), icon: "⧉", action: () => env.newPortal(point) },
    { label: translate("desk.newFolder"), icon: "📁", action: () => env.newFolder(point) },
    {
      label: translate("desk.addGame"),
      icon: "🎮",
      children: GAMES.map((game) => ({
        label: translate(game.label),
        icon: game.icon,
        action: () => {
          const title = translate(game.label);
          env.createFence({ kind: "widget", title, widget: game.widget, hue: game.hue }, point);
        },
      })),
    },
    { separator: true },
    { label: translate("desk.autoSort"), icon: "✦", action: () => env.autoSort() },
    {
      label: translate(env.layoutHidden() ? "desk.showFences" : "desk.hideFences"),
      icon: "◐",
      action: () => env.toggleHidden(),
    },
    actionEntry(env, "undo"),
    { label: translate("desk.refresh"), icon: "⟳", action: () => env.refresh() },
    { separator: true },
    { label: translate("desk.windowsMenu"), icon: "⊞", action: () => env.systemMenu(point) },
    { label: translate("desk.settings"), icon: "⚙", action: () => env.openSettings() },
  ];
}

/** A submenu of choices with the current one ticked. */
function choices<T>(
  values: readonly T[],
  current: T,
  label: (value: T) => string,
  choose: (value: T) => void,
): MenuEntry[] {
  return values.map((value) => ({
    label: label(value),
    checked: value === current,
    action: () => choose(value),
  }));
}

/** The fence menu, from its "⋯" button or a right click on the fence. */
export function fenceMenuEntries(env: MenuEnv, fence: FenceRecord): MenuEntry[] {
  const update = (change: FenceChange) => env.updateFence(fence.id, change);
  const entries: MenuEntry[] = [
    { label: translate("fence.rename"), icon: "✎", action: () => env.editTitle(fence.id) },
    {
      swatches: FENCE_HUES.map((hue) => ({
        hue,
        color: hueColor(hue, env.light()),
        active: hue === fence.hue,
        action: () => update({ hue }),
      })),
    },
  ];
  if (fence.kind !== "widget") {
    entries.push({
      label: translate("fence.iconSize"),
      children: choices(
        ICON_SIZES,
        fence.iconSize,
        (s) => translate(`size.${s}`),
        (iconSize) => update({ iconSize }),
      ),
    });
  }
  if (fence.kind === "group") {
    entries.push({
      label: translate("rule.menu"),
      icon: "⚙",
      hint: fence.rule ? "●" : undefined,
      children: ruleMenuEntries(env, fence),
    });
  }
  if (fence.kind !== "widget") {
    const sorts = fence.kind === "portal" ? PORTAL_SORTS : GROUP_SORTS;
    entries.push({
      label: translate("fence.sort"),
      children: choices(
        sorts,
        fence.sort,
        (s) => translate(`fence.sort.${s}`),
        (sort) => update({ sort }),
      ),
    });
  }
  entries.push({
    label: translate(fence.rolled ? "fence.rollDown" : "fence.rollUp"),
    icon: fence.rolled ? "▾" : "▴",
    action: () => env.toggleRoll(fence),
  });
  const folder = fence.kind === "portal" ? currentFolder(fence) : undefined;
  if (folder !== undefined) {
    entries.push({
      label: translate("fence.openFolder"),
      icon: "↗",
      action: () => env.openFolder(folder),
    });
    if (fence.portal?.sub && fence.portal.sub !== fence.portal.root) {
      entries.push({ label: translate("fence.up"), icon: "‹", action: () => env.portalUp(fence) });
    }
  }
  const count = env.monitorCount();
  if (count > 1) {
    for (let t = 0; t < count; t++) {
      if (t === fence.monitor) continue;
      entries.push({
        label: translate("fence.moveToMonitor", { n: t + 1 }),
        icon: "⇥",
        action: () => update({ monitor: t, x: 80, y: 80 }),
      });
    }
  }
  entries.push({ separator: true });
  entries.push({
    label: translate("fence.delete"),
    icon: "✕",
    danger: true,
    hint:
      fence.kind === "group" && fence.items.length > 0 ? translate("fence.deleteHint") : undefined,
    action: () => env.removeFence(fence),
  });
  return entries;
}

/** The rule submenu of a group fence: every change edits a copy of the stored rule. */
export function ruleMenuEntries(env: MenuEnv, fence: FenceRecord): MenuEntry[] {
  const rule: FenceRule = fence.rule ?? { cats: [], pattern: "", catchAll: false };
  const edit = (change: (rule: FenceRule) => void) =>
    env.updateFence(fence.id, (f) => {
      const next = editRule(f.rule, change);
      if (next) f.rule = next;
      else delete f.rule;
    });
  const days = rule.olderThanDays ?? 0;
  return [
    ...RULE_MENU_CATEGORIES.map((category) => ({
      label: translate(`auto.${category}`),
      checked: rule.cats.includes(category),
      action: () => edit((r) => toggleCategory(r, category)),
    })),
    { separator: true },
    {
      label: rule.pattern
        ? translate("rule.patternIs", { p: rule.pattern })
        : translate("rule.pattern"),
      icon: "✱",
      action: () =>
        env.openPrompt({
          title: translate("rule.pattern"),
          hint: translate("rule.patternHint"),
          value: rule.pattern,
          ok: (text) => edit((r) => (r.pattern = text.trim())),
        }),
    },
    {
      label: translate("rule.catchAll"),
      checked: rule.catchAll,
      action: () => edit((r) => (r.catchAll = !r.catchAll)),
    },
    {
      label: days ? translate("rule.olderIs", { n: days }) : translate("rule.older"),
      icon: "◷",
      children: choices(
        RULE_AGE_CHOICES,
        days,
        (n) => (n === 0 ? translate("rule.off") : translate("rule.days", { n })),
        (n) => edit((r) => setRuleAge(r, n)),
      ),
    },
    { separator: true },
    {
      label: translate("rule.runNow"),
      icon: "⟳",
      disabled: !fence.rule,
      action: () => env.runRules(fence),
    },
  ];
}
