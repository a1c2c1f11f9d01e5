import { ACCENT_SWATCHES, FALLBACK_ACCENT } from "../shared";

/** The accent swatches in their order: the system's accent first, then the fixed colours. */
export const SWATCHES: readonly string[] = Object.freeze(["windows", ...ACCENT_SWATCHES]);

/** The colour a swatch shows: "windows" takes the system's accent, or the fallback without one. */
export function swatchColor(entry: string, systemAccent: string | null): string {
  return entry === "windows" ? (systemAccent ?? FALLBACK_ACCENT) : entry;
}
