// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { mount, type VueWrapper } from "@vue/test-utils";
import { i18n } from "../../shared";
import { entry } from "../../shared/testFixtures";
import DeskPage from "../DeskPage.vue";
import { deskInfo, host, settle } from "../testing/testHost";

vi.mock("../../platform", async () => (await import("../testing/testHost")).platformMock);

let wrapper: VueWrapper | undefined;

async function mountDesk(settings: Record<string, unknown>): Promise<VueWrapper> {
  host.documents.set("settings", { locale: "en", ...settings });
  host.documents.set("layout", { version: 1, fences: [], loose: {}, hidden: false });
  wrapper = mount(DeskPage, { attachTo: document.body });
  await settle();
  return wrapper;
}

const card = () => document.querySelector<HTMLElement>('[role="dialog"].welcome');
const button = (text: string) =>
  [...document.querySelectorAll<HTMLButtonElement>(".welcome button")].find(
    (b) => b.textContent?.trim() === text,
  )!;
const stored = () => host.documents.get("settings") as Record<string, unknown>;

beforeEach(() => {
  host.reset();
  host.desktop = [entry({ name: "a.png" }), entry({ name: "b.png" })];
  i18n.locale = "en";
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = undefined;
});

describe("the welcome card", () => {
  it("greets a first run with the title, the four tips and both buttons", async () => {
    await mountDesk({ welcomed: false });
    const shown = card()!;
    expect(document.getElementById(shown.getAttribute("aria-labelledby")!)?.textContent).toBe(
      "Welcome to Corvastel",
    );
    expect([...shown.querySelectorAll("li")].map((li) => li.textContent?.trim())).toEqual([
      "Right-click an empty spot to create fences, folder portals and games.",
      "Drag files between fences, or into a folder to actually move them.",
      "Ctrl+Space searches everything on your desktop.",
      "Double-click an empty spot to hide or show everything.",
    ]);
    expect([...shown.querySelectorAll("li b")].map((b) => b.textContent)).toEqual([
      "Right-click",
      "Drag",
      "Ctrl+Space",
      "Double-click",
    ]);
  });

  it.each([
    ["I'll set it up myself", []],
    ["Sort my desktop for me", [["Images"]]],
  ])("is answered for good by %s", async (label, titles) => {
    await mountDesk({ welcomed: false });
    button(label).click();
    await settle();
    expect(card()).toBeNull();
    expect(stored().welcomed).toBe(true);
    const layout = host.documents.get("layout") as { fences: { title: string }[] };
    expect(layout.fences.map((f) => [f.title])).toEqual(titles);
  });

  it.each([
    ["after it was answered", { welcomed: true }, true],
    ["on a window that is not primary", { welcomed: false }, false],
  ])("stays away %s", async (_, settings, primary) => {
    host.deskInfo = deskInfo({ primary, index: primary ? 0 : 1, count: 2 });
    await mountDesk(settings);
    expect(card()).toBeNull();
  });
});
