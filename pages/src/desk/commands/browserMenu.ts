import { onBeforeUnmount, onMounted } from "vue";

/**
 * Keeps the web view's own menu for text boxes only; the page's frames of
 * their own (a field's) listen with it too.
 */
export function onMenu(event: MouseEvent): void {
  const target = event.target as Partial<HTMLElement> | null;
  if (target?.tagName === "INPUT" || target?.tagName === "TEXTAREA") return;
  event.preventDefault();
}

/**
 * The web view's own menu (back, forward, reload) never opens over the desk:
 * a right click that nothing on the page has answered, on the welcome card,
 * a dialog or a notice, is ignored. Text boxes keep their cut, copy and paste.
 */
export function useNoBrowserMenu(): void {
  onMounted(() => window.addEventListener("contextmenu", onMenu));
  onBeforeUnmount(() => window.removeEventListener("contextmenu", onMenu));
}
