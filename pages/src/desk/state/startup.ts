import { onBeforeUnmount, onMounted, watchEffect } from "vue";
import { listen, onEventsResumed, type UnlistenFn } from "../../platform";
import { askUntilAnswered } from "../../platform/askAgain";
import {
  hostApi,
  i18n,
  resolveLocale,
  type DeskCover,
  type Locale,
  type SystemState,
} from "../../shared";
import type { Desk } from "../state/deskOps";
import { onEventsLost, onFoldersChanged, onSystemChanged } from "./hostEvents";

function measure({ state }: Desk): void {
  state.viewport = { w: window.innerWidth, h: window.innerHeight };
}

/** The page's language follows the setting and the system's language. */
export function followLocale({ state }: Desk): void {
  watchEffect(() => {
    const locale: Locale = resolveLocale(String(state.settings.value.locale), state.systemLocale);
    i18n.locale = locale;
    document.documentElement.lang = locale;
  });
}

/**
 * The desk page's start: it measures the window and follows its size and
 * visibility, asks the host for the window, folders, system and language
 * without waiting for one another, lists the desktop, then listens to the
 * host's events. Everything is undone when the page goes.
 */
export function useDeskStartup(desk: Desk): void {
  const { state } = desk;
  const onResize = () => measure(desk);
  const onVisibility = () => {
    state.pageVisible = document.visibilityState === "visible";
  };
  const unlisten: UnlistenFn[] = [];
  let gone = false;
  // The window and its folders are asked for until the host answers: without
  // them the desk is never drawn, and a host short of descriptors at the
  // page's start would leave it blank for good.
  const stopAsking: (() => void)[] = [];

  function keep(stop: Promise<UnlistenFn>): void {
    stop.then(
      (fn) => (gone ? fn() : unlisten.push(fn)),
      () => {
        // Without the event channel the page still shows what it read.
      },
    );
  }

  onMounted(() => {
    measure(desk);
    window.addEventListener("resize", onResize);
    onVisibility();
    document.addEventListener("visibilitychange", onVisibility);

    stopAsking.push(
      askUntilAnswered(hostApi.deskInfo, (info) => (state.deskDescription = info)),
      askUntilAnswered(hostApi.folders, (folders) => (state.knownFolders = folders)),
    );
    hostApi.system().then(
      (system) => (state.systemState = system),
      () => {},
    );
    hostApi.osLocale().then(
      (locale) => (state.systemLocale = locale === "sv" ? "sv" : "en"),
      () => {},
    );
    desk.ops.reloadDesktop().catch(() => {});

    // What covers the window: a change heard before the first answer is newer than it.
    let coverHeard = false;
    hostApi.deskCover().then(
      (cover) => coverHeard || (state.deskCover = cover),
      () => {},
    );

    keep(listen<string[]>("fs-changed", ({ payload }) => onFoldersChanged(desk, payload)));
    keep(listen<SystemState>("system", ({ payload }) => onSystemChanged(desk, payload)));
    keep(
      listen<DeskCover>("desk-cover", ({ payload }) => {
        coverHeard = true;
        state.deskCover = payload;
      }),
    );
    // Changes made while the event channel was down were told to nobody.
    unlisten.push(onEventsResumed(() => onEventsLost(desk)));
  });

  onBeforeUnmount(() => {
    gone = true;
    window.removeEventListener("resize", onResize);
    document.removeEventListener("visibilitychange", onVisibility);
    for (const fn of unlisten.splice(0)) fn();
    for (const stop of stopAsking.splice(0)) stop();
  });
}
