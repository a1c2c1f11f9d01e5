// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { mount, type VueWrapper } from "@vue/test-utils";
import { nextTick } from "vue";
import { i18n } from "../../shared";
import Prompt from "./Prompt.vue";

let wrapper: VueWrapper | undefined;
let log: string[] = [];

async function open(hint = ""): Promise<VueWrapper> {
  wrapper = mount(Prompt, {
    props: {
      title: "Name pattern…",
      hint,
      value: "old*",
      onOk: (text: string) => log.push(`ok ${text}`),
      onClose: () => log.push("close"),
    },
    attachTo: document.body,
  });
  await nextTick();
  return wrapper;
}

beforeEach(() => {
  i18n.locale = "en";
  log = [];
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = undefined;
});

describe("Prompt", () => {
  it("shows the title, the value focused and selected, the hint and the buttons", async () => {
    const w = await open("Separate with commas");
    const input = w.get("input").element as HTMLInputElement;
    expect(w.get('[role="dialog"]').attributes("aria-label")).toBe("Name pattern…");
    expect(w.get("h2").text()).toBe("Name pattern…");
    expect(document.activeElement).toBe(input);
    expect([input.selectionStart, input.selectionEnd]).toEqual([0, 4]);
    expect(w.get(".hint").text()).toBe("Separate with commas");
    expect(w.findAll("button").map((b) => b.text())).toEqual(["Cancel", "OK"]);
  });

  it("draws no hint line without a hint", async () => {
    const w = await open();
    expect(w.find(".hint").exists()).toBe(false);
  });

  it.each([
    {
      what: "Enter",
      act: (w: VueWrapper) => w.get("input").trigger("keydown", { key: "Enter" }),
      log: ["ok new*", "close"],
    },
    {
      what: "OK",
      act: (w: VueWrapper) => w.get("button.ok").trigger("click"),
      log: ["ok new*", "close"],
    },
    {
      what: "Escape",
      act: (w: VueWrapper) => w.get("input").trigger("keydown", { key: "Escape" }),
      log: ["close"],
    },
    {
      what: "Cancel",
      act: (w: VueWrapper) => w.get("button.cancel").trigger("click"),
      log: ["close"],
    },
    {
      what: "a press on the scrim",
      act: (w: VueWrapper) => w.get(".scrim").trigger("pointerdown"),
      log: ["close"],
    },
  ])("$what: $log", async ({ act, log: expected }) => {
    const w = await open();
    await w.get("input").setValue("new*");
    await act(w);
    expect(log).toEqual(expected);
  });
});
