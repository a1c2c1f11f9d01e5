import { onBeforeUnmount, watch } from "vue";

// A modal overlay keeps the keyboard: Tab and Shift+Tab go round its own
// controls only, and when it closes the focus goes back where it was before
// it opened, even when that control was drawn afresh meanwhile (a game's
// enlarge button comes back with its compact game).

const CANDIDATES =
  "a[href], button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]";

/** The elements inside `root` that Tab reaches, in document order. */
export function tabStops(root: Element): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(CANDIDATES)].filter(
    (el) => el.tabIndex >= 0 && el.closest("[inert]") === null && el.getClientRects().length > 0,
  );
}

/** The stop Tab (or Shift+Tab, `back`) moves to from `from`, going round. */
export function nextStop(
  stops: readonly HTMLElement[],
  from: Element | null,
  back: boolean,
): HTMLElement | undefined {
  if (stops.length === 0) return undefined;
  const after = (el: Element) =>
    from !== null && (from.compareDocumentPosition(el) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
  const before = (el: Element) =>
    from !== null && (from.compareDocumentPosition(el) & Node.DOCUMENT_POSITION_PRECEDING) !== 0;
  if (!back) return stops.find(after) ?? stops[0];
  const earlier = stops.filter(before);
  return earlier[earlier.length - 1] ?? stops[stops.length - 1];
}

/** Where the focus was: the element, and enough to find its redrawn copy. */
interface FocusMark {
  element: HTMLElement;
  fence: string | null;
  tag: string;
  label: string | null;
}

function markFocus(): FocusMark | null {
  const element = document.activeElement;
  if (!(element instanceof HTMLElement) || element === document.body) return null;
  return {
    element,
    fence: element.closest("[data-fence]")?.getAttribute("data-fence") ?? null,
    tag: element.tagName,
    label: element.getAttribute("aria-label"),
  };
}

function redrawn(mark: FocusMark): HTMLElement | undefined {
  if (mark.fence === null || mark.label === null) return undefined;
  const fence = [...document.querySelectorAll("[data-fence]")].find(
    (el) => el.getAttribute("data-fence") === mark.fence,
  );
  if (!fence) return undefined;
  return [...fence.querySelectorAll<HTMLElement>(mark.tag)].find(
    (el) => el.getAttribute("aria-label") === mark.label,
  );
}

/**
 * Gives the focus back to the marked element, or to its copy once that is
 * drawn. The wait ends when the user puts the focus or the pointer elsewhere.
 */
function giveBack(mark: FocusMark): void {
  if (mark.element.isConnected) {
    mark.element.focus({ preventScroll: true });
    return;
  }
  const found = redrawn(mark);
  if (found) {
    found.focus({ preventScroll: true });
    return;
  }
  const observer = new MutationObserver(() => {
    const copy = redrawn(mark);
    if (!copy) return;
    stop();
    copy.focus({ preventScroll: true });
  });
  const stop = () => {
    observer.disconnect();
    document.removeEventListener("focusin", chosen, true);
    document.removeEventListener("pointerdown", stop, true);
  };
  // The body taking the focus is the browser dropping it, not a choice.
  const chosen = (event: FocusEvent) => {
    if (event.target !== document.body) stop();
  };
  observer.observe(document.body, { childList: true, subtree: true });
  document.addEventListener("focusin", chosen, true);
  document.addEventListener("pointerdown", stop, true);
}

/**
 * Holds the keyboard focus inside `root` (which must take focus itself, with
 * tabindex -1) until the returned function is called.
 */
function holdFocus(root: HTMLElement): () => void {
  root.focus({ preventScroll: true });
  // Tab is moved by hand: the browser's own order would leave the overlay
  // for whatever follows it in the document, or for the window's frame.
  function onKey(event: KeyboardEvent): void {
    // With Shift held the engine may not name the key (X calls it a left tab).
    const tab = event.key === "Tab" || event.code === "Tab";
    if (!tab || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();
    const active = document.activeElement;
    const from = active !== null && root.contains(active) && active !== root ? active : null;
    (nextStop(tabStops(root), from, event.shiftKey) ?? root).focus();
  }
  document.addEventListener("keydown", onKey, true);
  return () => document.removeEventListener("keydown", onKey, true);
}

/**
 * Makes the overlay drawn as `root` modal for the keyboard while `open`
 * holds, and gives the focus back when it closes.
 */
export function useModalFocus(
  open: () => boolean,
  root: () => HTMLElement | null | undefined,
): void {
  let mark: FocusMark | null = null;
  let release: (() => void) | undefined;
  // Before the update that opens the overlay: it may take away the control
  // that opened it.
  watch(
    open,
    (now) => {
      if (now) mark = markFocus();
    },
    { flush: "pre" },
  );
  watch(
    open,
    (now) => {
      release?.();
      release = undefined;
      const el = root();
      if (now && el) {
        release = holdFocus(el);
      } else if (!now && mark) {
        giveBack(mark);
        mark = null;
      }
    },
    { flush: "post" },
  );
  onBeforeUnmount(() => release?.());
}
