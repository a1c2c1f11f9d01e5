import { describe, expect, it, vi } from "vitest";
import { actionForKey, DESK_ACTIONS, type DeskActionContext, type KeyPress } from "./deskActions";

const press = (key: string, extra: Partial<KeyPress> = {}): KeyPress => ({
  key,
  code: key.length === 1 ? `Key${key.toUpperCase()}` : key,
  ctrlKey: false,
  ...extra,
});
const ctrl = (key: string, extra: Partial<KeyPress> = {}) =>
  press(key, { ctrlKey: true, ...extra });
const free = { editing: false, overlay: false };

describe("actionForKey", () => {
  it.each([
    ["Escape", press("Escape"), "escape"],
    ["Ctrl+Space by its physical key", ctrl(" ", { code: "Space" }), "search"],
    [
      "Ctrl+Space on a layout whose space key gives another character",
      ctrl("\u00a0", { code: "Space" }),
      "search",
    ],
    ["Ctrl+Z", ctrl("z"), "undo"],
    ["Ctrl+Shift+Z undoes too", ctrl("Z"), "undo"],
    ["Ctrl+A", ctrl("a"), "selectAll"],
    ["Ctrl+C", ctrl("c"), "copy"],
    ["Ctrl+X", ctrl("X"), "cut"],
    ["Ctrl+V", ctrl("v"), "paste"],
    ["Delete", press("Delete"), "trash"],
    ["F2", press("F2"), "rename"],
    ["Enter", press("Enter"), "activate"],
    ["a plain letter does nothing", press("z"), null],
    ["Space without Ctrl does nothing", press(" ", { code: "Space" }), null],
    ["Ctrl+Delete is not Delete", ctrl("Delete"), null],
  ])("%s", (_, key, expected) => {
    expect(actionForKey(key, free)?.name ?? null).toBe(expected);
  });

  it("handles nothing while a rename or title box is open", () => {
    expect(actionForKey(press("Escape"), { editing: true, overlay: false })).toBeNull();
    expect(actionForKey(ctrl("z"), { editing: true, overlay: false })).toBeNull();
  });

  it("keeps only Escape while a game, the palette or the prompt is up", () => {
    const overlay = { editing: false, overlay: true };
    expect(actionForKey(press("Escape"), overlay)?.name).toBe("escape");
    for (const key of [
      ctrl(" ", { code: "Space" }),
      ctrl("z"),
      press("Delete"),
      press("F2"),
      press("Enter"),
    ]) {
      expect(actionForKey(key, overlay)).toBeNull();
    }
  });
});

describe("Escape", () => {
  function context(state: { menu: boolean; game: boolean }): DeskActionContext {
    return {
      menuOpen: () => state.menu,
      closeMenu: vi.fn(() => (state.menu = false)),
      gameExpanded: () => state.game,
      collapseGame: vi.fn(() => (state.game = false)),
      clearSelection: vi.fn(),
      openPalette: vi.fn(),
      undo: vi.fn(),
      canUndo: () => false,
      selectAll: vi.fn(),
      copy: vi.fn(),
      paste: vi.fn(),
      trash: vi.fn(),
      renameFirst: vi.fn(),
      activateSelection: vi.fn(),
    };
  }

  it("closes the menu, then collapses the game, then empties the selection", () => {
    const ctx = context({ menu: true, game: true });
    const escape = DESK_ACTIONS.find((a) => a.name === "escape")!;
    escape.run(ctx);
    expect(ctx.closeMenu).toHaveBeenCalledOnce();
    expect(ctx.collapseGame).not.toHaveBeenCalled();
    escape.run(ctx);
    expect(ctx.collapseGame).toHaveBeenCalledOnce();
    expect(ctx.clearSelection).not.toHaveBeenCalled();
    escape.run(ctx);
    expect(ctx.clearSelection).toHaveBeenCalledOnce();
  });
});
