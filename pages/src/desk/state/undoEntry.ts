import type { LayoutDoc, MovedItem } from "../../shared";

/** One step that Undo can take back. */
export type UndoEntry =
  /** A layout change: the whole layout as it was before. */
  | { kind: "layout"; before: LayoutDoc }
  /** An item renamed from one path to another. */
  | { kind: "rename"; from: string; to: string }
  /** A launcher's shown name changed; its file stays. */
  | { kind: "label"; path: string; from: string; to: string }
  /** Items moved or copied, as the host reported them, and the layout before. */
  | { kind: "move"; moves: MovedItem[]; before: LayoutDoc };
