const WORD_BREAKS = " -_.";

/**
 * How well a query matches a text for the search palette; 0 is no match and
 * higher is better. A plain substring scores highest, earlier and in shorter
 * texts more. Otherwise the query's letters must appear in order, and word
 * starts and runs of adjacent letters earn more, while letters strewn too far
 * apart do not match at all.
 */
export function fuzzyScore(query: string, text: string): number {
  const q = query.trim().toLowerCase();
  const t = text.toLowerCase();
  if (q === "") return 1;

  const at = t.indexOf(q);
  if (at >= 0) return 1000 - 5 * at - t.length + (at === 0 ? 200 : 0);

  let score = 0;
  let prev = 0;
  let run = 0;
  let gap = 0;
  for (const ch of q) {
    if (ch === " ") continue;
    const p = t.indexOf(ch, prev);
    if (p < 0) return 0;
    const wordStart = p === 0 || WORD_BREAKS.includes(t.charAt(p - 1));
    if (prev > 0 && !wordStart) gap += p - prev;
    run = p === prev ? run + 1 : 0;
    score += 10 + 5 * run + (wordStart ? 15 : 0) - Math.min(p - prev, 10);
    prev = p + ch.length;
  }

  if (gap > 1.5 * q.replaceAll(" ", "").length) return 0;
  return Math.max(1, score - t.length / 4);
}
