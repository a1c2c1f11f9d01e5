// Test-only: mounts the view on the test page with properties a test changes.
import { createApp, h, reactive, type App } from "vue";
import IdleWar from "./IdleWar.vue";

interface ViewProps {
  locale: "sv" | "en";
  mode: "compact" | "expanded";
  active: boolean;
  lowPower: boolean;
  reducedMotion: boolean;
  initialState: unknown;
}

interface Mounted {
  props: ViewProps;
  saves: unknown[];
  calls: string[];
  app: App;
}

declare global {
  interface Window {
    idleWarView?: Mounted;
  }
}

/** Mounts the view in the stage at the given size; the page keeps what it saves and calls. */
export function mountView(props: ViewProps, width: number, height: number): void {
  window.idleWarView?.app.unmount();
  const stage = document.getElementById("stage")!;
  stage.replaceChildren();
  stage.style.width = `${width}px`;
  stage.style.height = `${height}px`;
  const state = reactive({ ...props });
  const saves: unknown[] = [];
  const calls: string[] = [];
  const app = createApp({
    render: () =>
      h(IdleWar, {
        ...state,
        onsave: (value: unknown) => saves.push(value),
        onexpand: () => calls.push("expand"),
        oncollapse: () => calls.push("collapse"),
      }),
  });
  app.mount(stage);
  window.idleWarView = { props: state, saves, calls, app };
}
