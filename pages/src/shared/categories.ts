import type { FolderEntry } from "./types";

export type Category = "apps" | "folders" | "documents" | "images" | "media" | "archives" | "other";

/** The categories recognised by extension, in the order in which they are tried. */
export type ExtensionCategory = Exclude<Category, "folders" | "other">;

export const CATEGORY_EXTENSIONS: Readonly<Record<ExtensionCategory, readonly string[]>> =
  Object.freeze({
    apps: ["lnk", "url", "exe", "appref-ms", "bat", "cmd", "msi"],
    documents: [
      "pdf",
      "doc",
      "docx",
      "odt",
      "rtf",
      "txt",
      "md",
      "xls",
      "xlsx",
      "ods",
      "csv",
      "ppt",
      "pptx",
      "odp",
      "pages",
      "numbers",
      "key",
      "epub",
    ],
    images: [
      "png",
      "jpg",
      "jpeg",
      "gif",
      "bmp",
      "webp",
      "heic",
      "svg",
      "tif",
      "tiff",
      "psd",
      "ico",
      "avif",
      "raw",
    ],
    media: ["mp3", "wav", "flac", "m4a", "ogg", "aac", "mp4", "mkv", "mov", "avi", "webm", "wmv"],
    archives: ["zip", "rar", "7z", "tar", "gz", "iso"],
  });

const EXTENSION_ORDER: readonly ExtensionCategory[] = [
  "apps",
  "documents",
  "images",
  "media",
  "archives",
];

/** Fence tint per category in degrees; -1 is the accent colour. */
export const CATEGORY_HUES: Readonly<Record<Category, number>> = Object.freeze({
  apps: 215,
  folders: 40,
  documents: 150,
  images: 300,
  media: 0,
  archives: 260,
  other: -1,
});

export function categoryOf(entry: Pick<FolderEntry, "virt" | "is_dir" | "ext">): Category {
  // Shell items (the bin, the computer) open like programs, so they sit with the apps.
  if (entry.virt) return "apps";
  if (entry.is_dir) return "folders";
  return EXTENSION_ORDER.find((c) => CATEGORY_EXTENSIONS[c].includes(entry.ext)) ?? "other";
}
