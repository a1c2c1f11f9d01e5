import { watchEffect } from "vue";
import { switchSetup, translate, type DocStore, type LayoutDoc } from "../../shared";
import type { Desk } from "../state/deskOps";
import type { Notices } from "../notices/notices";

/**
 * Files the layout's geometry under the display arrangement `key`, in one
 * change of the layout and without an undo entry. Returning to an
 * arrangement seen before brings its geometry back with a notice; the first
 * key and a new one are recorded silently. An empty key switches nothing.
 */
export function switchArrangement(
  layout: DocStore<LayoutDoc>,
  key: string,
  notices: Pick<Notices, "showToast">,
): boolean {
  if (key === "" || layout.value.setup === key) return false;
  const hadSetup = Boolean(layout.value.setup);
  const known = Object.hasOwn(layout.value.setups ?? {}, key);
  layout.update((doc) => void switchSetup(doc, key));
  if (hadSetup && known) notices.showToast(translate("setup.restored"));
  return true;
}

/** The primary window keeps the layout filed under the current display arrangement. */
export function followArrangement({ state, view }: Desk, notices: Notices): void {
  watchEffect(() => {
    if (!view.ready.value || !view.monitor.value.primary) return;
    switchArrangement(state.layout, state.deskDescription?.setup ?? "", notices);
  });
}
