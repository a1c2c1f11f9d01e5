// The desk's commands in one table: the key handler and the menus read the same
// entries, so a key and its menu entry cannot drift apart.
import type { TranslationKey } from "../../shared";

/** What the commands act on; the desk page supplies it. */
export interface DeskActionContext {
  menuOpen(): boolean;
  closeMenu(): void;
  gameExpanded(): boolean;
  collapseGame(): void;
  clearSelection(): void;
  openPalette(): void;
  undo(): void;
  canUndo(): boolean;
  selectAll(): void;
  copy(cut: boolean): void;
  paste(): void;
  trash(): void;
  renameFirst(): void;
  activateSelection(): void;
}

/** When a command may run: always, or only with no expanded game, palette or prompt up. */
export type ActionScope = "always" | "free";

export interface DeskAction {
  name: DeskActionName;
  /** Chords such as "Ctrl+Z"; letters match in either case and Shift is ignored. */
  keys: readonly string[];
  scope: ActionScope;
  /** Shown in the desktop menu under this label, with this icon and hint. */
  menu?: { label: TranslationKey; icon: string; hint?: string };
  enabled?: (ctx: DeskActionContext) => boolean;
  /** Acts on the desk's items (or puts items there): not while they are hidden. */
  onItems?: true;
  run: (ctx: DeskActionContext) => void;
}

export type DeskActionName =
  | "escape"
  | "search"
  | "undo"
  | "selectAll"
  | "copy"
  | "cut"
  | "paste"
  | "trash"
  | "rename"
  | "activate";

export const DESK_ACTIONS: readonly DeskAction[] = [
  {
    name: "escape",
    keys: ["Escape"],
    scope: "always",
    run: (ctx) => {
      if (ctx.menuOpen()) ctx.closeMenu();
      else if (ctx.gameExpanded()) ctx.collapseGame();
      else ctx.clearSelection();
    },
  },
  {
    name: "search",
    keys: ["Ctrl+Space"],
    scope: "free",
    menu: { label: "desk.search", icon: "⌕", hint: "Ctrl+Space" },
    run: (ctx) => ctx.openPalette(),
  },
  {
    name: "undo",
    keys: ["Ctrl+Z"],
    scope: "free",
    menu: { label: "desk.undo", icon: "↶", hint: "Ctrl+Z" },
    enabled: (ctx) => ctx.canUndo(),
    run: (ctx) => ctx.undo(),
  },
  {
    name: "selectAll",
    keys: ["Ctrl+A"],
    scope: "free",
    onItems: true,
    run: (ctx) => ctx.selectAll(),
  },
  { name: "copy", keys: ["Ctrl+C"], scope: "free", onItems: true, run: (ctx) => ctx.copy(false) },
  { name: "cut", keys: ["Ctrl+X"], scope: "free", onItems: true, run: (ctx) => ctx.copy(true) },
  { name: "paste", keys: ["Ctrl+V"], scope: "free", onItems: true, run: (ctx) => ctx.paste() },
  { name: "trash", keys: ["Delete"], scope: "free", onItems: true, run: (ctx) => ctx.trash() },
  { name: "rename", keys: ["F2"], scope: "free", onItems: true, run: (ctx) => ctx.renameFirst() },
  {
    name: "activate",
    keys: ["Enter"],
    scope: "free",
    onItems: true,
    run: (ctx) => ctx.activateSelection(),
  },
];

/** The parts of a key press that the table looks at. */
export interface KeyPress {
  key: string;
  code: string;
  ctrlKey: boolean;
  altKey?: boolean;
}

/** Whether a key press is the chord: Ctrl must match; Space is the physical key. */
export function matchesChord(press: KeyPress, chord: string): boolean {
  const parts = chord.split("+");
  const key = parts[parts.length - 1]!;
  if (parts.includes("Ctrl") !== press.ctrlKey) return false;
  if (key === "Space") return press.code === "Space";
  if (key.length === 1) return press.key.toLowerCase() === key.toLowerCase();
  return press.key === key;
}

/** The state of the page's overlays that decides which commands may run. */
export interface KeyScope {
  /** An inline rename or a fence title box is open: no key is handled. */
  editing: boolean;
  /** An expanded game, the palette or the prompt is up. */
  overlay: boolean;
  /** The desk's items are hidden: nothing acts on them. */
  itemsHidden?: boolean;
}

/** The command a key press runs in this state, if any. */
export function actionForKey(
  press: KeyPress,
  scope: KeyScope,
  table: readonly DeskAction[] = DESK_ACTIONS,
): DeskAction | null {
  if (scope.editing) return null;
  const action = table.find((a) => a.keys.some((chord) => matchesChord(press, chord)));
  if (!action) return null;
  if (action.scope === "free" && scope.overlay) return null;
  // A key pressed on a desk that shows nothing does nothing: Ctrl+A and
  // Delete would otherwise trash every file the user had hidden. Showing the
  // desk first would still act on a press the user made without looking.
  if (action.onItems && scope.itemsHidden) return null;
  return action;
}
