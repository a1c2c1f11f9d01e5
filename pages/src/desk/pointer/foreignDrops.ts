import { listen, type UnlistenFn } from "../../platform";
import type { Point } from "../../shared";
import type { DropTarget } from "./dropTarget";
import { EXTERNAL } from "./dropItems";

/** A drag event of files from another program: position in physical pixels of the window. */
export interface ForeignDragPayload {
  paths?: string[];
  position?: { x: number; y: number };
}

export interface ForeignDropDeps {
  /** The window's device pixel ratio. */
  dpr(): number;
  dropTargetAt(x: number, y: number, dragged: readonly string[]): DropTarget;
  setDropTarget(target: DropTarget): void;
  dropItems(
    target: DropTarget,
    paths: readonly string[],
    from: string,
    point: Point,
  ): Promise<void>;
}

/** Files dragged in from other programs: the target under them lights up; a drop lands there. */
export function createForeignDrops(deps: ForeignDropDeps) {
  function cssPoint(payload: ForeignDragPayload | null): Point | null {
    const position = payload?.position;
    if (!position) return null;
    const ratio = deps.dpr() || 1;
    return { x: position.x / ratio, y: position.y / ratio };
  }

  function hover(payload: ForeignDragPayload | null): void {
    const point = cssPoint(payload);
    deps.setDropTarget(point ? deps.dropTargetAt(point.x, point.y, []) : null);
  }

  async function drop(payload: ForeignDragPayload | null): Promise<void> {
    const point = cssPoint(payload);
    const target = point ? deps.dropTargetAt(point.x, point.y, []) : null;
    deps.setDropTarget(null);
    const paths = payload?.paths ?? [];
    if (point && target !== null) await deps.dropItems(target, paths, EXTERNAL, point);
  }

  return { enter: hover, over: hover, drop, leave: () => deps.setDropTarget(null) };
}

export type ForeignDrops = ReturnType<typeof createForeignDrops>;

/** Listens to the window's four drag events; answers one function that stops all four. */
export async function listenForeignDrops(drops: ForeignDrops): Promise<UnlistenFn> {
  const stops = await Promise.all([
    listen<ForeignDragPayload | null>("drag-enter", (e) => drops.enter(e.payload)),
    listen<ForeignDragPayload | null>("drag-over", (e) => drops.over(e.payload)),
    listen<ForeignDragPayload | null>("drag-drop", (e) => void drops.drop(e.payload)),
    listen<ForeignDragPayload | null>("drag-leave", () => drops.leave()),
  ]);
  return () => stops.forEach((stop) => stop());
}
