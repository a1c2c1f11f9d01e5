import { ICON_BASE } from "../platform";
import type { FolderEntry } from "./types";

/**
 * The address of an item's shell icon at a size in CSS pixels. The write time
 * travels along, so a changed file gets a new address and a fresh image.
 */
export function iconUrl(entry: Pick<FolderEntry, "path" | "modified">, size: number): string {
  return (
    `${ICON_BASE}?p=${encodeURIComponent(entry.path)}` +
    `&s=${Math.round(size)}&v=${entry.modified}`
  );
}
