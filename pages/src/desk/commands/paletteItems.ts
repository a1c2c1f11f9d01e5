// What the search palette searches, and what opening a result does.
import { hostApi, parentDir, translate, type FenceRecord, type FolderEntry } from "../../shared";
import type { PortalState } from "../state/deskState";
import type { PaletteItem } from "./paletteResults";

/**
 * Every desktop item, beside the title of the group fence that holds it (the
 * last one when several do) or "Desktop"; then the listed items of each
 * portal fence shown here, beside its title.
 */
export function paletteItems(
  desktopItems: readonly FolderEntry[],
  fences: readonly FenceRecord[],
  fencesHere: readonly FenceRecord[],
  portalStates: Readonly<Record<string, PortalState>>,
): PaletteItem[] {
  const holder = new Map<string, string>();
  for (const fence of fences) {
    if (fence.kind !== "group") continue;
    for (const path of fence.items) {
      if (typeof path === "string") holder.set(path, fence.title);
    }
  }
  const desktop = translate("palette.desktop");
  return [
    ...desktopItems.map((item) => ({
      item,
      where: holder.get(item.path) ?? desktop,
    })),
    ...fencesHere.flatMap((fence) =>
      (portalStates[fence.id]?.items ?? []).map((item) => ({ item, where: fence.title })),
    ),
  ];
}

/** Opens a result; with Ctrl its folder, which shows the item there. */
export function openPaletteItem(item: FolderEntry, ctrl: boolean): void {
  void hostApi.open(ctrl ? parentDir(item.path) : item.path).catch(() => false);
}
