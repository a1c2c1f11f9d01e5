// What an inline rename sends to the host, and what its box selects at first.
import type { FolderEntry } from "../../shared";

/**
 * The part of the name that the label does not show (the extension a listing
 * hides), kept when the user types a new label. A label that is no start of
 * the name (a name with bytes that are no text shows them as U+FFFD) still
 * keeps the name's extension unless the label shows it. A folder has no
 * extension to keep.
 */
export function hiddenPart(item: Pick<FolderEntry, "name" | "label" | "is_dir">): string {
  if (item.name.startsWith(item.label)) return item.name.slice(item.label.length);
  const dot = item.name.lastIndexOf(".");
  if (item.is_dir || dot <= 0) return "";
  const extension = item.name.slice(dot);
  return item.label.endsWith(extension) ? "" : extension;
}

/**
 * A launcher (a ".desktop" file) shows the name written inside it; its
 * rename changes that name, as the desktop's file managers do, and keeps
 * the file.
 */
export function isLauncher(item: Pick<FolderEntry, "ext" | "is_dir">): boolean {
  return !item.is_dir && item.ext === "desktop";
}

/**
 * The new name to send (a launcher's new shown name, else the new file
 * name), or null when the text changes nothing.
 */
export function renameTargetName(
  item: Pick<FolderEntry, "name" | "label" | "is_dir" | "ext">,
  text: string,
): string | null {
  const name = text.trim();
  if (name === "" || name === item.label) return null;
  return isLauncher(item) ? name : name + hiddenPart(item);
}

/**
 * The range selected when the box opens: a file's label up to its last dot when
 * that dot is not the first character, else the whole label (a launcher's
 * label is a name, not a file name).
 */
export function renameSelection(
  item: Pick<FolderEntry, "label" | "is_dir" | "ext">,
): [number, number] {
  const dot = item.label.lastIndexOf(".");
  if (!item.is_dir && !isLauncher(item) && dot > 0) return [0, dot];
  return [0, item.label.length];
}
