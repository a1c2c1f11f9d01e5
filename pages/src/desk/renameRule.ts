// What an inline rename sends to the host, and what its box selects at first.
import type { FolderEntry } from "../shared";

/**
 * The part of the name that the label does not show (the extension a listing
 * hides), kept when the user types a new label; "" when the name does not
 * begin with the label.
 */
export function hiddenPart(item: Pick<FolderEntry, "name" | "label">): string {
  return item.name.startsWith(item.label) ? item.name.slice(item.label.length) : "";
}

/** The new file name to send, or null when the text changes nothing. */
export function renameTargetName(
  item: Pick<FolderEntry, "name" | "label">,
  text: string,
): string | null {
  const name = text.trim();
  if (name === "" || name === item.label) return null;
  return name + hiddenPart(item);
}

/**
 * The range selected when the box opens: a file's label up to its last dot when
 * that dot is not the first character, else the whole label.
 */
export function renameSelection(item: Pick<FolderEntry, "label" | "is_dir">): [number, number] {
  const dot = item.label.lastIndexOf(".");
  if (!item.is_dir && dot > 0) return [0, dot];
  return [0, item.label.length];
}
