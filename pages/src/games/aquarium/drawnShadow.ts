import { onBeforeUnmount, onMounted, shallowRef, type Ref } from "vue";
import { paintShadowPicture, parseShadow, shadowReach } from "../../shared/shadowPicture";

/** The glass elements' drop shadow (see .aquarium-glass). */
export const GLASS_SHADOW = "0 8px 24px rgba(0, 0, 0, 0.25)";

/**
 * The style of a pill-shaped glass element that lies over the tank: its drop
 * shadow drawn from a picture painted for its size (by its ::before, see
 * .drawn-shadow) instead of the box shadow, which the engine would blur again
 * in each of the tank's frames. Painted again when the element's size
 * changes; empty (the box shadow stays) where no picture can be painted.
 */
export function useDrawnShadow(
  element: Ref<HTMLElement | null>,
  text: string = GLASS_SHADOW,
): Ref<Record<string, string>> {
  const style = shallowRef<Record<string, string>>({});
  const shadow = parseShadow(text);
  let painted = "";
  let observer: ResizeObserver | undefined;

  function paint(): void {
    const el = element.value;
    if (!el || !shadow) return;
    const { width: w, height: h } = el.getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    const key = `${w}x${h}@${dpr}`;
    if (w <= 0 || h <= 0 || key === painted) return;
    painted = key;
    const margin = shadowReach(shadow);
    const picture = paintShadowPicture(shadow, dpr, { w, h, radius: Math.min(w, h) / 2, margin });
    style.value = picture
      ? {
          "--drawn-shadow": `url("${picture.address}")`,
          "--drawn-shadow-reach": `${margin}px`,
          "--drawn-shadow-size": `${picture.width}px ${picture.height}px`,
          boxShadow: "none",
        }
      : {};
  }

  onMounted(() => {
    paint();
    if (typeof ResizeObserver === "function" && element.value) {
      observer = new ResizeObserver(paint);
      observer.observe(element.value);
    }
  });
  onBeforeUnmount(() => observer?.disconnect());
  return style;
}
