import { onBeforeUnmount, onMounted } from "vue";

/**
 * The web view's own menu (back, forward, reload) never opens over the desk:
 * a right click that nothing on the page has answered, on the welcome card,
 * a dialog or a notice, is ignored. Text boxes keep their cut, copy and paste.
 */
export function useNoBrowserMenu(): void {
  function onMenu(event: MouseEvent): void {
    const target = event.target as Partial<HTMLElement> | null;
    if (target?.tagName === "INPUT" || target?.tagName === "TEXTAREA") return;
    event.preventDefault();
  }
  onMounted(() => window.addEventListener("contextmenu", onMenu));
  onBeforeUnmount(() => window.removeEventListener("contextmenu", onMenu));
}
