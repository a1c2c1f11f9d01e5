// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type VueWrapper } from "@vue/test-utils";
import { i18n } from "../../shared";
import { entry } from "../../shared/testFixtures";
import DeskPage from "../DeskPage.vue";
import { host, settle } from "../testing/testHost";

vi.mock("../../platform", async () => (await import("../testing/testHost")).platformMock);

let wrapper: VueWrapper | undefined;

beforeEach(async () => {
  host.reset();
  i18n.locale = "en";
  host.desktop = [entry({ name: "a.png" })];
  host.documents.set("settings", { locale: "en", welcomed: false });
  host.documents.set("layout", { version: 1, fences: [], loose: {}, hidden: false });
  wrapper = mount(DeskPage, { attachTo: document.body });
  await settle();
  // The palette, opened as Ctrl+Space opens it.
  window.dispatchEvent(
    new KeyboardEvent("keydown", { key: " ", code: "Space", ctrlKey: true, bubbles: true }),
  );
  await settle();
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = undefined;
});

describe("the web view's own menu", () => {
  // The palette's field lives in a frame of its own.
  const inField = (selector: string) => () =>
    document
      .querySelector<HTMLIFrameElement>(".palette .field")
      ?.contentDocument?.querySelector(selector);
  it.each([
    { what: "the welcome card", find: () => document.querySelector(".welcome p"), shown: false },
    {
      what: "the palette's footer",
      find: () => document.querySelector(".palette footer"),
      shown: false,
    },
    { what: "the palette's text box", find: inField("input"), shown: true },
    { what: "the palette's field frame beside its box", find: inField("body"), shown: false },
  ])("on $what: shown $shown", ({ find, shown }) => {
    const target = find();
    expect(target).not.toBeNull();
    const event = new MouseEvent("contextmenu", { bubbles: true, cancelable: true, button: 2 });
    target!.dispatchEvent(event);
    expect(event.defaultPrevented).toBe(!shown);
  });
});
