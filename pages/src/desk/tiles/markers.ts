import type { FenceRecord, FolderEntry } from "../../shared";

/** The Recycle Bin's path in the desktop listing. */
export const RECYCLE_BIN = "::{645FF040-5081-101B-9EC6-08002B30309D}";

/** What a tile accepts as a drop: the Recycle Bin, a real folder, or nothing. */
export function dropMarkerOf(item: FolderEntry): string | undefined {
  if (item.path === RECYCLE_BIN) return "bin";
  if (item.is_dir && !item.virt) return "folder:" + item.path;
  return undefined;
}

/** What a fence accepts as a drop: items for a group or a portal, nothing for a game. */
export function fenceDropMarker(fence: FenceRecord): string | undefined {
  return fence.kind === "widget" || fence.widget !== undefined ? undefined : "fence:" + fence.id;
}
