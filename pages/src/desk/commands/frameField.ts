// A text field drawn in a frame of its own. A window drawn directly by
// WebKitGTK is repainted whole when the text inside a focused field of the
// page is first made or last removed (the first letter typed, the last one
// deleted): over the desk that is a whole repaint of every fence. In a frame
// of its own the same change repaints the frame only.
//
// The frame is given no address: it keeps the empty document every frame
// starts with, of the page's own origin, so nothing is loaded, navigated to
// or asked of the host, and the page builds the field in it by script.

/** The text looks a field takes from what it is drawn in. */
const HANDED_DOWN = [
  "color",
  "fontFamily",
  "fontStyle",
  "fontWeight",
  "fontStretch",
  "lineHeight",
  "letterSpacing",
  "direction",
] as const;

/**
 * Readies the frame's document for a field styled by `css` and answers its
 * body, where the field goes; null while the frame has no document.
 */
export function fieldFrameBody(frame: HTMLIFrameElement, css: string): HTMLElement | null {
  const doc = frame.contentDocument;
  if (!doc?.head || !doc.body) return null;
  const style = doc.createElement("style");
  style.textContent = `html, body { margin: 0; padding: 0; overflow: hidden; background: transparent; }\n${css}`;
  doc.head.append(style);
  return doc.body;
}

/**
 * Gives the frame's document the text looks and the language `from` hands
 * down, so the field looks as it would drawn inside `from`.
 */
export function copyTextLooks(from: Element, frame: HTMLIFrameElement): void {
  const root = frame.contentDocument?.documentElement;
  if (!root) return;
  const looks = getComputedStyle(from);
  for (const name of HANDED_DOWN) root.style[name] = looks[name];
  root.lang = from.ownerDocument.documentElement.lang;
}

/** Makes the frame as tall as the field it holds. */
export function fitFrame(frame: HTMLIFrameElement, field: HTMLElement): void {
  const height = field.offsetHeight;
  if (height > 0) frame.style.height = `${height}px`;
}
