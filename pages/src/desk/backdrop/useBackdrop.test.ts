// @vitest-environment happy-dom
import { describe, expect, it, vi } from "vitest";
import { defineComponent, h } from "vue";
import { flushPromises, mount } from "@vue/test-utils";
import type { DeskBackdrop } from "../../shared";
import { PLAIN_DESK } from "./plan";
import { useBackdrop, type BackdropDeps } from "./useBackdrop";

const DIRECT: DeskBackdrop = {
  mode: "direct",
  see_through: true,
  picture: "/p?b=0&v=1",
  glass: "/p?b=1&v=1",
};

// A host and page double that records, in order, what the view is told and
// what the page draws.
function harness(backdrop: DeskBackdrop, iconsHidden = true) {
  const log: string[] = [];
  const handlers = new Map<string, (event: { payload: unknown }) => void>();
  let current = backdrop;
  const deps: BackdropDeps = {
    deskBackdrop: async () => current,
    windowsIconsHidden: async () => iconsHidden,
    setDeskOpaque: vi.fn(async (opaque: boolean) => {
      log.push(`opaque ${opaque}`);
      return null;
    }),
    listen: async <T>(event: string, handler: (event: { payload: T }) => void) => {
      handlers.set(event, handler as (event: { payload: unknown }) => void);
      return () => handlers.delete(event);
    },
    loadImage: async (address) => void log.push(`load ${address}`),
    nextFrame: async () => void log.push("frame"),
  };
  let api!: ReturnType<typeof useBackdrop>;
  const wrapper = mount(
    defineComponent({
      setup() {
        api = useBackdrop(deps);
        return () => h("div");
      },
    }),
  );
  const emit = (event: string, payload: unknown) => handlers.get(event)?.({ payload });
  const setBackdrop = (next: DeskBackdrop) => (current = next);
  return { log, api, emit, setBackdrop, wrapper, deps };
}

describe("useBackdrop", () => {
  it("tells the view the page is opaque only once the picture is drawn", async () => {
    const { log, api } = harness(DIRECT);
    await flushPromises();
    expect(log).toEqual(["load /p?b=0&v=1", "load /p?b=1&v=1", "frame", "frame", "opaque true"]);
    expect(api.plan.value.picture).toBe("/p?b=0&v=1");
    expect(api.state.value).toBe("opaque");
  });

  it("tells the view the page is not opaque before the picture goes, and opaque once it is back", async () => {
    const { log, api, emit } = harness(DIRECT);
    await flushPromises();
    log.length = 0;
    emit("windows-icons-hidden", false);
    await flushPromises();
    expect(log[0]).toBe("opaque false");
    expect(api.plan.value.picture).toBeNull();
    expect(api.state.value).toBe("none");

    log.length = 0;
    emit("windows-icons-hidden", true);
    await flushPromises();
    expect(log).toEqual(["load /p?b=0&v=1", "load /p?b=1&v=1", "frame", "frame", "opaque true"]);
    expect(api.state.value).toBe("opaque");
  });

  it("leaves the view composited when there is no picture and the file manager's icons are shown", async () => {
    const { log, api } = harness({ ...DIRECT, picture: null, glass: null }, false);
    await flushPromises();
    expect(log.some((line) => line.startsWith("opaque"))).toBe(false);
    expect(api.state.value).toBe("none");
  });

  it.each([
    { what: "no picture to draw", where: "nothing composites", loads: true, see_through: false },
    {
      what: "a picture that does not load",
      where: "nothing composites",
      loads: false,
      see_through: false,
    },
    {
      what: "no picture to draw",
      where: "the screen is composited",
      loads: true,
      see_through: true,
    },
    {
      what: "a picture that does not load",
      where: "the screen is composited",
      loads: false,
      see_through: true,
    },
  ])(
    "covers the window in a plain colour where $where and there is $what",
    async ({ loads, see_through }) => {
      const published = loads ? { picture: null, glass: null } : {};
      const { log, api, deps } = harness({ ...DIRECT, see_through, ...published });
      if (!loads) {
        deps.loadImage = async () => {
          throw new Error("404");
        };
        vi.spyOn(console, "error").mockImplementation(() => {});
      }
      await flushPromises();
      expect(api.plan.value.colour).toBe(PLAIN_DESK);
      expect(log.at(-1)).toBe("opaque true");
      expect(log.slice(-3)).toEqual(["frame", "frame", "opaque true"]);
      expect(api.state.value).toBe("opaque");
    },
  );

  it("follows a new desktop picture", async () => {
    const { api, emit, setBackdrop } = harness(DIRECT);
    await flushPromises();
    setBackdrop({ ...DIRECT, picture: "/p?b=0&v=2", glass: "/p?b=1&v=2" });
    emit("desk-backdrop", {});
    await flushPromises();
    expect(api.plan.value.picture).toBe("/p?b=0&v=2");
    expect(api.plan.value.glassLayer).toContain("/p?b=1&v=2");
    expect(api.state.value).toBe("opaque");
  });

  it("never tells a composited view anything, and draws no picture while the icons are shown", async () => {
    const { log, api } = harness({ ...DIRECT, mode: "composited" }, false);
    await flushPromises();
    expect(log.some((line) => line.startsWith("opaque"))).toBe(false);
    expect(api.plan.value.picture).toBeNull();
    expect(api.state.value).toBe("none");
  });
});
