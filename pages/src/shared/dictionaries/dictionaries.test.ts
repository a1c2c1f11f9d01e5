import { describe, expect, it } from "vitest";
import { en } from "./en";
import { sv } from "./sv";

// The complete key list of the page texts, by area.
const KEYS = [
  ...["newTitle", "empty", "portalEmpty", "portalMissing", "rename", "iconSize", "sort"].map(
    (k) => `fence.${k}`,
  ),
  ...["manual", "name", "type", "date"].map((k) => `fence.sort.${k}`),
  ...["rollUp", "rollDown", "delete", "deleteHint", "openFolder", "up", "moveToMonitor"].map(
    (k) => `fence.${k}`,
  ),
  ...["auto", "small", "medium", "large"].map((k) => `size.${k}`),
  ...[
    "newFence",
    "newPortal",
    "newFolder",
    "newFolderName",
    "addGame",
    "autoSort",
    "hideFences",
    "showFences",
    "refresh",
    "windowsMenu",
    "settings",
    "undo",
    "portalPick",
    "search",
  ].map((k) => `desk.${k}`),
  ...["placeholder", "none", "hint", "desktop"].map((k) => `palette.${k}`),
  ...["aquarium", "idlewar"].map((k) => `game.${k}`),
  ...[
    "apps",
    "folders",
    "documents",
    "images",
    "media",
    "archives",
    "other",
    "done",
    "nothing",
  ].map((k) => `auto.${k}`),
  ...[
    "trashed",
    "moved",
    "clipCopied",
    "cut",
    "pasted",
    "copied",
    "undone",
    "nothingToUndo",
    "error",
    "nameExists",
    "nameInvalid",
    "undoStopped",
  ].map((k) => `toast.${k}`),
  ...["moving", "trashing", "pasting", "undoing"].map((k) => `progress.${k}`),
  ...[
    "menu",
    "pattern",
    "patternIs",
    "patternHint",
    "catchAll",
    "runNow",
    "older",
    "olderIs",
    "days",
    "off",
    "agedSorted",
    "sorted",
  ].map((k) => `rule.${k}`),
  ...["ok", "cancel"].map((k) => `common.${k}`),
  ...[
    "title",
    "lead",
    "tip1a",
    "tip1b",
    "tip2a",
    "tip2b",
    "tip3a",
    "tip3b",
    "tip4a",
    "tip4b",
    "self",
    "sort",
  ].map((k) => `welcome.${k}`),
  ...[
    "title",
    "general",
    "look",
    "desktop",
    "about",
    "language",
    "language.auto",
    "autostart",
    "theme",
    "theme.auto",
    "theme.dark",
    "theme.light",
    "accent",
    "accent.windows",
    "glass",
    "iconSize",
    "labelShadow",
    "dblClick",
    "dblClick.toggle",
    "dblClick.none",
    "snap",
    "pauseFullscreen",
    "version",
    "data",
    "privacy",
    "autoUpdate",
  ].map((k) => `settings.${k}`),
  ...["check", "none", "error", "available", "install", "downloading", "now", "later"].map(
    (k) => `update.${k}`,
  ),
  ...[
    "badAnswer",
    "tooLarge",
    "interrupted",
    "tooSlow",
    "unverified",
    "wrongRelease",
    "unwritable",
    "busy",
    "failed",
  ].map((k) => `update.error.${k}`),
  "update.managed",
  "update.cancel",
  "setup.restored",
];

// The messages and every text with a placeholder, word for word.
const FIXED: [key: string, sv: string, en: string][] = [
  ["fence.moveToMonitor", "Flytta till skärm {n}", "Move to display {n}"],
  [
    "auto.done",
    "Skrivbordet är sorterat i {n} fences. Ctrl+Z ångrar.",
    "Your desktop is sorted into {n} fences. Ctrl+Z undoes.",
  ],
  [
    "auto.nothing",
    "Det finns inget osorterat på skrivbordet.",
    "There is nothing unsorted on the desktop.",
  ],
  ["toast.trashed", "{n} objekt flyttades till papperskorgen", "{n} items moved to the Trash"],
  ["toast.moved", "{n} objekt flyttades", "{n} items moved"],
  ["toast.clipCopied", "{n} objekt kopierade", "{n} items copied"],
  ["toast.cut", "{n} objekt klipptes ut", "{n} items cut"],
  ["toast.pasted", "{n} objekt klistrades in", "{n} items pasted"],
  ["toast.copied", "{n} objekt kopierades (annan enhet)", "{n} items copied (different drive)"],
  ["toast.undone", "Ångrat", "Undone"],
  ["toast.nothingToUndo", "Det finns inget att ångra", "Nothing to undo"],
  ["toast.error", "Det gick inte: {msg}", "That didn't work: {msg}"],
  [
    "toast.nameExists",
    "Det finns redan något med det namnet",
    "Something with that name already exists",
  ],
  ["toast.nameInvalid", "Namnet går inte att använda", "That name can't be used"],
  ["rule.patternIs", "Mönster: {p}", "Pattern: {p}"],
  [
    "rule.patternHint",
    "Till exempel kvitto*, *faktura*. * står för vad som helst. Flera mönster skiljs med komma.",
    "For example receipt*, *invoice*. * matches anything. Separate several patterns with commas.",
  ],
  ["rule.olderIs", "Orörda i {n} dagar", "Untouched for {n} days"],
  ["rule.days", "{n} dagar", "{n} days"],
  [
    "rule.agedSorted",
    "Gamla filer flyttades till arkivfencen: {n}",
    "Old files moved to the archive fence: {n}",
  ],
  ["rule.sorted", "Reglerna sorterade in nya filer: {n}", "New files sorted by your rules: {n}"],
  [
    "palette.hint",
    "Enter öppnar · Ctrl+Enter visar i mappen · Esc stänger",
    "Enter opens · Ctrl+Enter shows in folder · Esc closes",
  ],
  ["welcome.title", "Välkommen till Corvastel", "Welcome to Corvastel"],
  [
    "welcome.lead",
    "Dina filer ligger kvar där de är. Corvastel ordnar bara hur de visas, och allt går att ångra med Ctrl+Z.",
    "Your files stay where they are. Corvastel only changes how they are shown, and Ctrl+Z undoes anything.",
  ],
  ["settings.autostart", "Starta Corvastel när du loggar in", "Start Corvastel when you log in"],
  ["settings.version", "Version {v}", "Version {v}"],
  [
    "settings.data",
    "Inställningar och sparningar ligger i {dir}",
    "Settings and saves are stored in {dir}",
  ],
  [
    "settings.privacy",
    "Corvastel skickar inga uppgifter någonstans. Det enda programmet hämtar är uppdateringar, och det kan du stänga av.",
    "Corvastel doesn't send your data anywhere. The only thing it downloads is updates, and you can turn that off.",
  ],
  ["update.none", "Du har den senaste versionen.", "You have the latest version."],
  ["update.error", "Kunde inte nå uppdateringsservern.", "Couldn't reach the update server."],
  ["update.available", "Corvastel {v} finns.", "Corvastel {v} is available."],
  ["update.install", "Installera version {v}", "Install version {v}"],
  ["update.downloading", "Laddar ned uppdateringen… {p} %", "Downloading the update… {p}%"],
  [
    "setup.restored",
    "Skärmarna ändrades. Placeringen för den här uppsättningen är tillbaka.",
    "Your displays changed. The layout for this setup is back.",
  ],
];

describe("dictionaries", () => {
  it("hold exactly the page text keys, the same in both languages", () => {
    expect(new Set(KEYS).size).toBe(139);
    expect(Object.keys(sv).sort()).toEqual([...KEYS].sort());
    expect(Object.keys(en).sort()).toEqual([...KEYS].sort());
  });

  it.each(FIXED)("%s has its fixed texts", (key, swedish, english) => {
    expect(sv[key as keyof typeof sv]).toBe(swedish);
    expect(en[key as keyof typeof en]).toBe(english);
  });

  it.each(KEYS)("%s has a text in both languages with the same placeholders", (key) => {
    const swedish = sv[key as keyof typeof sv];
    const english = en[key as keyof typeof en];
    expect(swedish.trim()).not.toBe("");
    expect(english.trim()).not.toBe("");
    const placeholders = (text: string) => [...text.matchAll(/\{\w+\}/g)].map((m) => m[0]).sort();
    expect(placeholders(swedish)).toEqual(placeholders(english));
  });
});
