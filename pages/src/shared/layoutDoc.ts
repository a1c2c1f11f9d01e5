import type { Category } from "./categories";
import { isJsonObject } from "./json";
import { liesWithin } from "./paths";
import type { IconSize } from "./settingsDoc";

export type FenceKind = "group" | "portal" | "widget";
export type FenceIconSize = "auto" | IconSize;
export type SortMode = "manual" | "name" | "type" | "date";
export type WidgetKind = "aquarium" | "idlewar";

/** How new desktop files are sorted into a group fence. */
export interface FenceRule {
  cats: Category[];
  /** Name patterns separated by commas; "*" any run of characters, "?" one character. */
  pattern: string;
  /** Takes every new desktop file that no other rule takes. */
  catchAll: boolean;
  /** Desktop files untouched for longer than this many days are moved here. */
  olderThanDays?: number;
}

/** The folder a portal fence shows: the chosen root, or a folder below it. */
export interface PortalFolders {
  root: string;
  sub: string;
}

export interface FenceRecord {
  id: string;
  kind: FenceKind;
  title: string;
  /** Index of the display whose desk window shows the fence. */
  monitor: number;
  x: number;
  y: number;
  w: number;
  /** The unrolled height. */
  h: number;
  rolled: boolean;
  /** -1 for the accent colour, else a hue in degrees. */
  hue: number;
  iconSize: FenceIconSize;
  sort: SortMode;
  /**
   * Group fences: the member paths in their manual order. A damaged file may
   * leave other values in the list; they are kept as stored and name no item,
   * so readers go through `memberPaths` or test each value.
   */
  items: string[];
  rule?: FenceRule;
  portal?: PortalFolders;
  widget?: WidgetKind;
}

/** Where a loose desktop item stands: display index and cell corner. */
export interface LoosePosition {
  m: number;
  x: number;
  y: number;
}

export type FenceGeometry = Pick<FenceRecord, "monitor" | "x" | "y" | "w" | "h" | "rolled">;

/** The geometry kept for a display arrangement that is not the current one. */
export interface SavedSetup {
  fences: Record<string, FenceGeometry>;
  loose: Record<string, LoosePosition>;
}

/** Fences and icon positions of every display, shared by all desk windows. */
export interface LayoutDoc {
  version: number;
  fences: FenceRecord[];
  loose: Record<string, LoosePosition>;
  hidden: boolean;
  /** The display arrangement that the current geometry belongs to. */
  setup?: string;
  setups?: Record<string, SavedSetup>;
}

/** The size given to a fence whose stored size is no usable number. */
const DAMAGED_FENCE_SIZE = { w: 360, h: 240 } as const;

/** The paths among a fence's items; anything else in the list names no item. */
export function memberPaths(fence: Pick<FenceRecord, "items">): string[] {
  return fence.items.filter((item: unknown): item is string => typeof item === "string");
}

function finite(value: unknown, fallback: number): number {
  return typeof value === "number" && Number.isFinite(value) ? value : fallback;
}

function positive(value: unknown, fallback: number): number {
  return typeof value === "number" && Number.isFinite(value) && value > 0 ? value : fallback;
}

function isPortalFolders(value: unknown): value is PortalFolders {
  return isJsonObject(value) && typeof value.root === "string" && typeof value.sub === "string";
}

/**
 * Whether a portal's sub-folder is its root or lies below it, as written:
 * paths compare exactly, as Linux names do, and a ".." anywhere below the
 * root could climb out of it (a hand-edited or planted layout).
 */
function isWithin(sub: string, root: string): boolean {
  return sub === "" || liesWithin(sub, root);
}

/** A fence's place, size, display and roll, each of its own type. */
function normalizeGeometry(fence: Record<string, unknown>): FenceGeometry {
  return {
    x: finite(fence.x, 0),
    y: finite(fence.y, 0),
    w: positive(fence.w, DAMAGED_FENCE_SIZE.w),
    h: positive(fence.h, DAMAGED_FENCE_SIZE.h),
    rolled: Boolean(fence.rolled),
    monitor:
      Number.isInteger(fence.monitor) && (fence.monitor as number) >= 0
        ? (fence.monitor as number)
        : 0,
  };
}

/**
 * The geometry kept for other display arrangements, repaired as the fences
 * are: a return to an arrangement lays it over the fences as it stands.
 */
function normalizeSetups(setups: Record<string, unknown>): Record<string, SavedSetup> {
  // Built from entries, so that a key such as "__proto__" stays a key.
  return Object.fromEntries(
    Object.entries(setups)
      .filter((entry): entry is [string, Record<string, unknown>] => isJsonObject(entry[1]))
      .map(([key, setup]) => {
        const fences = Object.fromEntries(
          Object.entries(isJsonObject(setup.fences) ? setup.fences : {})
            .filter((entry): entry is [string, Record<string, unknown>] => isJsonObject(entry[1]))
            .map(([id, geometry]) => [id, normalizeGeometry(geometry)]),
        );
        const loose = isJsonObject(setup.loose)
          ? (setup.loose as Record<string, LoosePosition>)
          : {};
        return [key, { fences, loose }];
      }),
  );
}

/**
 * A stored fence with every value the desk computes with of its own type: a
 * damaged file may hold texts, nulls or nonsense where numbers belong, and a
 * fence drawn from them would sit nowhere, cover the desk or stop the page.
 */
function normalizeFence(fence: Record<string, unknown>): FenceRecord {
  const normal: Record<string, unknown> = {
    ...fence,
    title: typeof fence.title === "string" ? fence.title : "",
    items: Array.isArray(fence.items) ? fence.items : [],
    hue: typeof fence.hue === "number" ? fence.hue : -1,
    iconSize: fence.iconSize ?? "auto",
    sort: fence.sort ?? "manual",
    ...normalizeGeometry(fence),
  };
  // No folder at all: the portal says its folder cannot be found.
  if ("portal" in fence && !isPortalFolders(fence.portal)) normal.portal = { root: "", sub: "" };
  // A portal shows its root or a folder below it. Going up from a folder
  // elsewhere never reaches the root again: it ends on "/", with no way back.
  else if (isPortalFolders(fence.portal) && !isWithin(fence.portal.sub, fence.portal.root))
    normal.portal = { root: fence.portal.root, sub: fence.portal.root };
  return normal as unknown as FenceRecord;
}

/**
 * Gives each fence whose id an earlier fence already has an id of its own.
 * Everything the desk keeps per fence (its items, its portal listing, its
 * moves) is found by id, so two fences of one id drew the same tiles, hid the
 * other's members and moved together. The new id follows from the stored one
 * and its place, so every window reading the document picks the same.
 */
function uniqueIds(fences: FenceRecord[]): FenceRecord[] {
  const stored = new Set(fences.map((fence) => fence.id));
  const given = new Set<string>();
  return fences.map((fence) => {
    let id = fence.id;
    for (let n = 2; given.has(id); n++) {
      id = `${fence.id}-${n}`;
      if (stored.has(id)) id = fence.id;
    }
    given.add(id);
    return id === fence.id ? fence : { ...fence, id };
  });
}

/**
 * Any stored value as a complete layout. Fences without a text id cannot be
 * referred to and are dropped; unknown top-level keys are not carried over.
 */
export function normalizeLayout(stored: unknown): LayoutDoc {
  const s = isJsonObject(stored) ? stored : {};
  const layout: LayoutDoc = {
    version: 1,
    fences: Array.isArray(s.fences)
      ? uniqueIds(
          s.fences
            .filter(
              (f): f is Record<string, unknown> => isJsonObject(f) && typeof f.id === "string",
            )
            .map(normalizeFence),
        )
      : [],
    loose: isJsonObject(s.loose) ? (s.loose as Record<string, LoosePosition>) : {},
    hidden: Boolean(s.hidden),
  };
  if (typeof s.setup === "string") layout.setup = s.setup;
  if (isJsonObject(s.setups)) layout.setups = normalizeSetups(s.setups);
  return layout;
}

/**
 * Whether a stored layout holds a portal whose folder lies outside its root,
 * which reading it has repaired: the repair is written back, so that the
 * file no longer names the folder it climbed out to.
 */
export function portalsRepaired(stored: unknown): boolean {
  return (
    isJsonObject(stored) &&
    Array.isArray(stored.fences) &&
    stored.fences.some(
      (fence) =>
        isJsonObject(fence) &&
        isPortalFolders(fence.portal) &&
        !isWithin(fence.portal.sub, fence.portal.root),
    )
  );
}
