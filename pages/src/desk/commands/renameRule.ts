// What an inline rename sends to the host, and what its box selects at first.
import type { FolderEntry } from "../../shared";

/**
 * The part of the name that the label does not show (the extension a listing
 * hides), kept when the user types a new label. A label that is no start of
 * the name (a launcher shows the name written inside it; a name with bytes
 * that are no text shows them as U+FFFD) still keeps the name's extension
 * unless the label shows it, or a renamed launcher would become a plain
 * file. A folder has no extension to keep.
 */
export function hiddenPart(item: Pick<FolderEntry, "name" | "label" | "is_dir">): string {
  if (item.name.startsWith(item.label)) return item.name.slice(item.label.length);
  const dot = item.name.lastIndexOf(".");
  if (item.is_dir || dot <= 0) return "";
  const extension = item.name.slice(dot);
  return item.label.endsWith(extension) ? "" : extension;
}

/** The new file name to send, or null when the text changes nothing. */
export function renameTargetName(
  item: Pick<FolderEntry, "name" | "label" | "is_dir">,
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
