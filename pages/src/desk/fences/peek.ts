import { onBeforeUnmount, ref, watch, type Ref } from "vue";
import { PEEK_DELAY_MS } from "./fenceGeometry";

export interface Peek {
  /** The rolled fence is open for a look. */
  peeking: Ref<boolean>;
  enter(): void;
  leave(): void;
  /** A move or resize has ended; the look ends too if the pointer has left meanwhile. */
  settled(): void;
}

/**
 * The look into a rolled fence: it opens once the pointer has rested on the
 * fence for a moment and closes when the pointer leaves, but not while the
 * fence is being moved or resized.
 */
export function usePeek(rolled: () => boolean, busy: () => boolean): Peek {
  const peeking = ref(false);
  let timer: ReturnType<typeof setTimeout> | undefined;
  let inside = false;

  function cancel(): void {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
  }

  function enter(): void {
    inside = true;
    if (!rolled()) return;
    cancel();
    timer = setTimeout(() => {
      timer = undefined;
      if (rolled()) peeking.value = true;
    }, PEEK_DELAY_MS);
  }

  function leave(): void {
    inside = false;
    cancel();
    if (!busy()) peeking.value = false;
  }

  function settled(): void {
    if (!inside) peeking.value = false;
  }

  // Unrolled meanwhile (double click, menu, another window): nothing to look into.
  watch(rolled, (now) => {
    if (!now) {
      cancel();
      peeking.value = false;
    }
  });
  onBeforeUnmount(cancel);

  return { peeking, enter, leave, settled };
}
