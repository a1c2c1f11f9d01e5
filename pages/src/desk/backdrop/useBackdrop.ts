import { onBeforeUnmount, onMounted, ref, shallowRef } from "vue";
import { listen, type UnlistenFn } from "../../platform";
import { hostApi, type DeskBackdrop } from "../../shared";
import { planBackdrop, TRANSPARENT, type BackdropPlan } from "./plan";

/** Where the backdrop stands: nothing drawn, picture drawn, or drawn and the view told it is opaque. */
export type BackdropState = "none" | "drawn" | "opaque";

export interface BackdropDeps {
  deskBackdrop: () => Promise<DeskBackdrop>;
  windowsIconsHidden: () => Promise<boolean>;
  setDeskOpaque: (opaque: boolean) => Promise<null>;
  listen: <T>(event: string, handler: (event: { payload: T }) => void) => Promise<UnlistenFn>;
  /** Resolves once the image at that address is loaded and decoded. */
  loadImage: (address: string) => Promise<void>;
  /** Resolves after the page has drawn a frame since the call. */
  nextFrame: () => Promise<void>;
}

const browserDeps: BackdropDeps = {
  deskBackdrop: hostApi.deskBackdrop,
  windowsIconsHidden: hostApi.windowsIconsHidden,
  setDeskOpaque: hostApi.setDeskOpaque,
  listen,
  loadImage: async (address) => {
    const image = new Image();
    image.src = address;
    await image.decode();
  },
  nextFrame: () => new Promise((resolve) => requestAnimationFrame(() => resolve())),
};

async function drawn(deps: BackdropDeps) {
  // Two frames: the one that applies the change, and one that has drawn it.
  await deps.nextFrame();
  await deps.nextFrame();
}

/**
 * The desk window's backdrop: follows the host's drawing mode, the desktop
 * picture and the file manager's icons, and moves between the plans so that
 * a directly drawn view never shows a translucent page. The view (composited
 * at first) is told the page is opaque only once the picture is on the
 * screen, and told it is not before the picture goes.
 */
export function useBackdrop(deps: BackdropDeps = browserDeps) {
  const plan = shallowRef<BackdropPlan>(TRANSPARENT);
  const state = ref<BackdropState>("none");
  let backdrop: DeskBackdrop | null = null;
  let iconsHidden = true;
  let generation = 0;
  // Whether the view has been told the page is opaque; it starts composited.
  let opaque = false;
  const unlisten: UnlistenFn[] = [];

  async function apply() {
    const mine = ++generation;
    const next = planBackdrop(backdrop, iconsHidden);
    try {
      if (opaque && !next.opaque) {
        await deps.setDeskOpaque(false);
        opaque = false;
        state.value = plan.value.picture ? "drawn" : "none";
        await drawn(deps);
      }
      const images = [next.picture, next.glass].filter((a): a is string => a !== null);
      await Promise.all(images.map(deps.loadImage));
      if (mine !== generation) return;
      plan.value = next;
      await drawn(deps);
      if (mine !== generation) return;
      if (next.opaque && !opaque) {
        await deps.setDeskOpaque(true);
        opaque = true;
      }
      state.value = opaque ? "opaque" : next.picture ? "drawn" : "none";
    } catch (error) {
      // A picture that does not load is not drawn: the page is left
      // transparent, and a transparent page is composited; where nothing
      // composites, the page stays opaque in its plain colour.
      console.error("desk backdrop failed", error);
      if (mine !== generation) return;
      const fallback = backdrop && planBackdrop({ ...backdrop, picture: null, glass: null }, true);
      if (fallback?.opaque) {
        plan.value = fallback;
        await drawn(deps);
        if (mine !== generation) return;
        if (!opaque) await deps.setDeskOpaque(true).catch(() => undefined);
        opaque = true;
        state.value = "opaque";
        return;
      }
      plan.value = { ...TRANSPARENT, glassFilter: next.glassFilter };
      state.value = "none";
      if (opaque) {
        opaque = false;
        await deps.setDeskOpaque(false).catch(() => undefined);
      }
    }
  }

  async function refresh() {
    try {
      backdrop = await deps.deskBackdrop();
    } catch (error) {
      console.error("desk_backdrop failed", error);
      backdrop = null;
    }
    await apply();
  }

  onMounted(async () => {
    unlisten.push(await deps.listen<unknown>("desk-backdrop", () => void refresh()));
    unlisten.push(
      await deps.listen<boolean>("windows-icons-hidden", ({ payload }) => {
        iconsHidden = payload;
        void apply();
      }),
    );
    try {
      iconsHidden = await deps.windowsIconsHidden();
    } catch (error) {
      console.error("windows_icons_hidden failed", error);
    }
    await refresh();
  });

  onBeforeUnmount(() => {
    generation++;
    for (const stop of unlisten.splice(0)) stop();
  });

  return { plan, state };
}
