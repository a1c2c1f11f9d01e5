import { ref, type Ref } from "vue";
import { currentLabel, listen } from "../platform";
import { askUntilAnswered } from "../platform/askAgain";
import { hostApi } from "./hostApi";
import { plainCopy } from "./json";
import type { DocChange } from "./types";

/** The page's copy of one stored document, kept in step with the host and the other windows. */
export interface DocStore<T> {
  /** The current content; reactive, so views that read it redraw when it changes. */
  readonly value: T;
  /** True once the host has answered the first read. */
  readonly ready: boolean;
  /** Changes the value in place, then saves the whole document. */
  update(change: (value: T) => void): void;
  /** Sets the value as given, without normalising it, then saves. */
  replace(value: T): void;
  /** A deep plain copy of the value that later changes do not touch. */
  snapshot(): T;
}

/**
 * Makes the store of the document `name`. `normalize` turns whatever is stored
 * (null when nothing is) into a complete document; when `repaired` says that
 * it mended something the file must not keep, the document is saved at once.
 */
export function createDocStore<T>(
  name: string,
  normalize: (stored: unknown) => T,
  repaired: (stored: unknown) => boolean = () => false,
): DocStore<T> {
  const value = ref(normalize(null)) as Ref<T>;
  const ready = ref(false);
  const label = currentLabel();

  // A read that failed is no empty document: the store keeps the defaults,
  // stays not ready and asks again until the host answers.
  askUntilAnswered(
    () => hostApi.docGet(name),
    (stored) => {
      value.value = normalize(stored);
      ready.value = true;
      if (repaired(stored)) save();
    },
  );

  // Every write is broadcast to all windows, this one included; the writer
  // already holds the value, so its own change is dropped by origin.
  void listen<DocChange>("doc-changed", ({ payload }) => {
    if (payload.name === name && payload.origin !== label) value.value = normalize(payload.value);
  }).catch(() => {
    // Without the event channel the page still works on its own copy.
  });

  // Writes leave one after the other: calls over separate connections may
  // overtake each other, and the store keeps whichever write comes last.
  let inFlight: Promise<void> | null = null;

  function save(): void {
    // Until the document has been read, the page holds only the defaults, and
    // saving them would put them over what the user had stored.
    if (!ready.value) return;
    const document = plainCopy(value.value);
    // A failed write goes unnoticed on purpose: the page keeps its value and
    // the next change saves the whole document again.
    const send = () =>
      hostApi.docSet(name, document, true).then(
        () => {},
        () => {},
      );
    const sent = inFlight ? inFlight.then(send) : send();
    inFlight = sent;
    void sent.then(() => {
      if (inFlight === sent) inFlight = null;
    });
  }

  return {
    get value() {
      return value.value;
    },
    get ready() {
      return ready.value;
    },
    update(change) {
      change(value.value);
      save();
    },
    replace(next) {
      value.value = next;
      save();
    },
    snapshot() {
      return plainCopy(value.value);
    },
  };
}
