import { translate, type LayoutDoc, type MovedItem, type Point } from "../../shared";
import type { DeskAccess } from "../state/deskAccess";
import { BIN, DESK, FENCE_PREFIX, FOLDER_PREFIX, type DropTarget } from "./dropTarget";
import { deskPlacement, forgetPaths, isOnDesktopFolder, memberIndex } from "../files/layoutEdits";
import { endedEarly, moveInBatches, trashInBatches, type Batched } from "../files/inBatches";

/** Where dragged items came from: a container, or "external" for another program. */
export const EXTERNAL = "external";

function realPaths(paths: readonly string[]): string[] {
  return paths.filter((p) => !p.startsWith("::"));
}

/**
 * What a move reported becomes the layout, the undo entry and the notices:
 * the moved items (not the copies, whose sources stay) lose their old places;
 * a failure part-way still keeps what the host did, and then says why it
 * stopped.
 */
function settleFolderMove(a: DeskAccess, result: Batched<MovedItem>, before: LayoutDoc): void {
  const moves = result.done;
  if (moves.length > 0) {
    const gone = moves.filter((m) => !m.copied).map((m) => m.from);
    a.leftDesktop(gone);
    a.layout.update((layout) => forgetPaths(layout, gone));
    a.pushUndo({ kind: "move", moves, before });
    a.notices.toastMoves(moves);
  }
  if ("error" in result) a.notices.showError(result.error);
}

async function dropOnBin(a: DeskAccess, real: readonly string[]): Promise<void> {
  if (real.length === 0) return;
  const result = await trashInBatches(a, real);
  if (result.done.length > 0) {
    a.leftDesktop(result.done);
    a.layout.update((layout) => forgetPaths(layout, result.done));
    a.notices.showToast(translate("toast.trashed", { n: result.done.length }));
  }
  if ("error" in result) a.notices.showError(result.error);
}

/**
 * Moves the dragged items that are not yet in the Desktop (or Public Desktop)
 * folder into the Desktop folder. Answers the paths as they are after the
 * moves, leaving out the items whose move did not happen because an earlier
 * one failed or the user cancelled: they stay where they were, and the
 * layout must not claim them.
 */
async function intoDesktop(
  a: DeskAccess,
  paths: readonly string[],
  desktop: string,
): Promise<{ result: Batched<MovedItem>; finals: string[] }> {
  const known = a.knownFolders();
  const outside = paths.filter((p) => !isOnDesktopFolder(p, known));
  const result: Batched<MovedItem> =
    outside.length > 0 ? await moveInBatches(a, outside, desktop) : { done: [] };
  const to = new Map(result.done.map((m) => [m.from, m.to]));
  const failed = endedEarly(result);
  const finals: string[] = [];
  for (const path of paths) {
    const moved = to.get(path);
    if (moved !== undefined) finals.push(moved);
    else if (!failed || !outside.includes(path)) finals.push(path);
  }
  return { result, finals };
}

/** The undo entry, notices and reload that follow a drop onto the desk or a group fence. */
async function finishDeskDrop(
  a: DeskAccess,
  result: Batched<MovedItem>,
  before: LayoutDoc,
): Promise<void> {
  const moves = result.done;
  a.pushUndo(moves.length > 0 ? { kind: "move", moves, before } : { kind: "layout", before });
  if (moves.length > 0) a.notices.toastMoves(moves);
  if ("error" in result) a.notices.showError(result.error);
  if (moves.length > 0) {
    try {
      await a.reloadDesktop();
    } catch (error) {
      a.notices.showError(error);
    }
  }
}

async function dropOnGroup(
  a: DeskAccess,
  fenceId: string,
  paths: readonly string[],
  desktop: string,
  point: Point,
  before: LayoutDoc,
): Promise<void> {
  // The tile under the drop point is read now, while the page still shows
  // what the user dropped onto.
  const under = a.tileAt(point);
  const { result, finals } = await intoDesktop(a, paths, desktop);
  if (finals.length === 0 && result.done.length === 0) {
    if ("error" in result) a.notices.showError(result.error);
    return;
  }
  a.layout.update((layout) => {
    const fence = layout.fences.find((f) => f.id === fenceId);
    const at =
      fence && fence.sort === "manual" && under !== null ? memberIndex(fence.items, under) : -1;
    forgetPaths(layout, finals);
    if (!fence) return;
    if (at >= 0 && at < fence.items.length) fence.items.splice(at, 0, ...finals);
    else fence.items.push(...finals);
  });
  await finishDeskDrop(a, result, before);
}

async function dropOnDesk(
  a: DeskAccess,
  paths: readonly string[],
  desktop: string,
  point: Point,
  before: LayoutDoc,
): Promise<void> {
  const { result, finals } = await intoDesktop(a, paths, desktop);
  if (finals.length === 0 && result.done.length === 0) {
    if ("error" in result) a.notices.showError(result.error);
    return;
  }
  const places = deskPlacement(point, finals.length, a.cell(), a.viewport());
  const m = a.index();
  a.layout.update((layout) => {
    forgetPaths(layout, finals);
    finals.forEach((path, i) => {
      const place = places[i];
      if (place) layout.loose[path] = { m, x: place.x, y: place.y };
    });
  });
  await finishDeskDrop(a, result, before);
}

/**
 * Drops items on a target. Files move only onto a folder, a portal, the
 * Recycle Bin, and from outside the desktop folders onto the desk or a group
 * fence (into the Desktop folder); everything else only changes the layout.
 * `point` is the drop point in CSS px. Where the items came from does not
 * change what happens; callers pass it all the same.
 */
export async function dropItems(
  a: DeskAccess,
  target: DropTarget,
  paths: readonly string[],
  _from: string,
  point: Point,
): Promise<void> {
  const known = a.knownFolders();
  if (!known || paths.length === 0 || target === null) return;
  const real = realPaths(paths);
  const before = a.layout.snapshot();

  if (target === BIN) return dropOnBin(a, real);
  if (target.startsWith(FOLDER_PREFIX)) {
    if (real.length === 0) return;
    return settleFolderMove(
      a,
      await moveInBatches(a, real, target.slice(FOLDER_PREFIX.length)),
      before,
    );
  }
  if (target.startsWith(FENCE_PREFIX)) {
    const id = target.slice(FENCE_PREFIX.length);
    const fence = a.fence(id);
    if (!fence) return;
    if (fence.kind === "portal") {
      const dir = a.portalDir(id);
      if (dir === null || real.length === 0) return;
      return settleFolderMove(a, await moveInBatches(a, real, dir), before);
    }
    if (fence.kind === "group") return dropOnGroup(a, id, paths, known.desktop, point, before);
    return;
  }
  if (target === DESK) return dropOnDesk(a, paths, known.desktop, point, before);
}

/**
 * A drag released over its own group fence: the dragged tiles go just before
 * the tile under the point, in drag order, and the fence keeps its order by
 * hand from then on. A drop on the fence's empty part changes nothing.
 */
export function reorderInFence(
  a: DeskAccess,
  fenceId: string,
  paths: readonly string[],
  point: Point,
): void {
  const fence = a.fence(fenceId);
  if (!fence || fence.kind !== "group") return;
  const under = a.tileAt(point);
  const dragged = new Set(paths);
  if (under === null || dragged.has(under)) return;

  const before = a.layout.snapshot();
  const shown = a.fenceItems(fenceId).map((item) => item.path);
  const rest = shown.filter((p) => !dragged.has(p));
  const at = rest.indexOf(under);
  const items = at < 0 ? [...rest, ...paths] : [...rest.slice(0, at), ...paths, ...rest.slice(at)];
  a.layout.update((layout) => {
    const stored = layout.fences.find((f) => f.id === fenceId);
    if (!stored) return;
    stored.items = items;
    stored.sort = "manual";
  });
  a.pushUndo({ kind: "layout", before });
}
