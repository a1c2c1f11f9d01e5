// Numbers as the game shows them: short texts with a suffix per thousand.
export type Locale = "sv" | "en";

const SUFFIXES: Record<Locale, readonly string[]> = {
  sv: ["", "tn", "mn", "md", "bn", "bd", "trn", "trd", "kvn", "kvd"],
  en: ["", "K", "M", "B", "T", "Qa", "Qi", "Sx", "Sp", "Oc"],
};

/** Cuts (does not round) to the given decimals and drops trailing zeros. */
function cut(size: number, decimals: number): string {
  const f = 10 ** decimals;
  // The small nudge keeps 1.23 from becoming 1.2299999 before the cut.
  const text = (Math.floor(size * f + 1e-9) / f).toFixed(decimals);
  return decimals > 0 ? text.replace(/\.?0+$/, "") : text;
}

export function numberText(value: number, locale: Locale): string {
  if (!Number.isFinite(value)) return "∞";
  let size = Math.abs(value);
  let body: string;
  if (size < 1000) {
    body = String(Math.trunc(size));
  } else {
    const suffixes = SUFFIXES[locale] ?? SUFFIXES.en;
    let i = 0;
    while (size >= 1000 && i < suffixes.length - 1) {
      size /= 1000;
      i++;
    }
    const digits =
      size >= 1000
        ? size.toExponential(1).replace("+", "")
        : cut(size, size < 10 ? 2 : size < 100 ? 1 : 0);
    const suffix = suffixes[i] ?? "";
    body = locale === "sv" ? `${digits.replace(".", ",")} ${suffix}` : digits + suffix;
  }
  // A value whose whole part shows as 0 carries no sign.
  return value < 0 && body !== "0" ? `-${body}` : body;
}

export function percentText(fraction: number, locale: Locale, decimals = 0): string {
  const text = (fraction * 100).toFixed(decimals);
  return locale === "sv" ? `${text.replace(".", ",")} %` : `${text}%`;
}

export function decimalText(value: number, locale: Locale, decimals = 1): string {
  const text = value.toFixed(decimals);
  return locale === "sv" ? text.replace(".", ",") : text;
}

/** A span of seconds as whole seconds, minutes, or hours and minutes. */
export function durationText(
  seconds: number,
  tr: (key: "seconds" | "minutes" | "hours", values: Record<string, number>) => string,
): string {
  const total = Math.max(0, Math.floor(seconds));
  if (total < 60) return tr("seconds", { s: total });
  if (total < 3600) return tr("minutes", { m: Math.floor(total / 60) });
  return tr("hours", { h: Math.floor(total / 3600), m: Math.floor((total % 3600) / 60) });
}
