// The lines of the report shown after an absence.
import { CATCH_UP_LIMIT, EPIC } from "./content";
import type { IdleWarReport } from "./catchUp";
import { durationText, numberText, type Locale } from "./numberText";
import { tr } from "./translate";

export interface AwayText {
  title: string;
  time: string;
  lines: string[];
}

/** Whether an absence is worth a report: long enough, and something happened. */
export function worthReporting(gap: number, report: IdleWarReport): boolean {
  return gap >= 30 && (report.kills > 0 || report.gold > 0);
}

export function awayText(
  report: IdleWarReport,
  mode: "compact" | "expanded",
  locale: Locale,
): AwayText {
  const t = (key: Parameters<typeof tr>[1], values?: Record<string, unknown>) =>
    tr(locale, key, values);
  const n = (v: number) => numberText(v, locale);
  const lines = [t("awayGold", { n: n(report.gold) })];
  if (report.waveFrom !== report.waveTo) {
    lines.push(t("awayWaves", { a: report.waveFrom, b: report.waveTo }));
  }
  if (report.maxWaveTo > report.maxWaveFrom) lines.push(t("awayBest", { n: report.maxWaveTo }));
  if (report.levels === 1) lines.push(t("awayLevel"));
  else if (report.levels > 1) lines.push(t("awayLevels", { n: n(report.levels) }));
  if (mode === "expanded") {
    if (report.kills > 0) lines.push(t("awayKills", { n: n(report.kills) }));
    if (report.bosses === 1) lines.push(t("awayBoss"));
    else if (report.bosses > 1) lines.push(t("awayBosses", { n: n(report.bosses) }));
  }
  const found = report.items[0] + report.items[1] + report.items[2];
  const epic = report.items[EPIC];
  if (found === 1) {
    lines.push(t("awayItem"));
  } else if (found > 1) {
    let line = t("awayItems", { n: n(found) });
    if (epic === 1) line += ` · ${t("awayEpicOne")}`;
    else if (epic > 1) line += ` · ${t("awayEpic", { n: n(epic) })}`;
    lines.push(line);
  }
  if (report.seconds >= CATCH_UP_LIMIT) lines.push(t("awayCapped"));
  return {
    title: t("awayTitle"),
    time: t("awayTime", { t: durationText(report.seconds, (k, v) => tr(locale, k, v)) }),
    lines,
  };
}
