import type { UndoEntry } from "./deskState";

/** How many steps back the desk remembers. */
export const UNDO_DEPTH = 50;

/** Records an undoable step; past the depth the oldest step is forgotten. */
export function pushUndo(stack: UndoEntry[], entry: UndoEntry): void {
  stack.push(entry);
  if (stack.length > UNDO_DEPTH) stack.splice(0, stack.length - UNDO_DEPTH);
}
