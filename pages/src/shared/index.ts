// The shared page module: everything the pages have in common, from the host
// commands and documents to translations, theme, placement and search.

export type {
  ClipboardFiles,
  DeskBackdrop,
  DeskCover,
  DeskInfo,
  DocChange,
  FolderEntry,
  KnownFolders,
  MovedItem,
  SystemState,
} from "./types";
export { hostApi, type HostApi } from "./hostApi";
export { iconUrl } from "./iconUrl";
export { createDocStore, type DocStore } from "./docStore";
export { i18n, translate, resolveLocale, DICTIONARIES, type Locale } from "./i18n";
export type { TranslationKey } from "./dictionaries/sv";
export { themeStyle, hueColor, isLightTheme, FALLBACK_ACCENT } from "./theme";
export {
  updateState,
  checkForUpdate,
  installUpdate,
  cancelUpdate,
  followInstalls,
  type UpdateState,
  type UpdateStatus,
} from "./updates";
export { REASON_KEYS, type UpdateReason } from "./updateReasons";
export { parentDir, baseName, liesWithin } from "./paths";
export {
  runInBatches,
  nextBatchSize,
  FIRST_BATCH,
  MAX_BATCH,
  type BatchRun,
  type Partly,
} from "./batches";
export {
  DEFAULT_SETTINGS,
  ACCENT_SWATCHES,
  normalizeSettings,
  type SettingsDoc,
  type LocaleSetting,
  type ThemeSetting,
  type IconSize,
  type DoubleClickAction,
} from "./settingsDoc";
export { ICON_PX, TILE_CELL } from "./iconSizes";
export {
  normalizeLayout,
  portalsRepaired,
  memberPaths,
  type LayoutDoc,
  type FenceRecord,
  type FenceRule,
  type FenceKind,
  type FenceIconSize,
  type FenceGeometry,
  type LoosePosition,
  type PortalFolders,
  type SavedSetup,
  type SortMode,
  type WidgetKind,
} from "./layoutDoc";
export { newFenceId, switchSetup, renameInLayout } from "./layoutOps";
export {
  categoryOf,
  CATEGORY_EXTENSIONS,
  CATEGORY_HUES,
  type Category,
  type ExtensionCategory,
} from "./categories";
export { patternRegex, ruleMatches, isAged, applyRules, DAY_MS } from "./rules";
export { sortEntries } from "./sorting";
export {
  rectsOverlap,
  rectHidden,
  gridPlan,
  type GridPlan,
  findFreeSpot,
  snapRect,
  clampRect,
  type Point,
  type Size,
  type Rect,
} from "./geometry";
export { fuzzyScore } from "./fuzzy";
