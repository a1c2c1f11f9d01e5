import { describe, expect, it } from "vitest";
import type { DeskBackdrop } from "../../shared";
import { GLASS_FILTER, planBackdrop, TRANSPARENT, type BackdropPlan } from "./plan";

const direct: DeskBackdrop = { mode: "direct", picture: "/p?b=0", glass: "/p?b=1" };
const composited: DeskBackdrop = { ...direct, mode: "composited" };
const nothingPublished: DeskBackdrop = { mode: "direct", picture: null, glass: null };

describe("planBackdrop", () => {
  it.each<[string, DeskBackdrop | null, boolean, BackdropPlan]>([
    ["no answer from the host", null, true, TRANSPARENT],
    [
      "direct drawing: the picture, its blurred copy as glass, opaque",
      direct,
      true,
      {
        picture: "/p?b=0",
        glass: "/p?b=1",
        glassLayer: 'url("/p?b=1") 0 0 / 100vw 100vh no-repeat fixed',
        glassFilter: "none",
        opaque: true,
      },
    ],
    [
      "composited: the picture under the real glass filter",
      composited,
      true,
      {
        picture: "/p?b=0",
        glass: null,
        glassLayer: "none",
        glassFilter: GLASS_FILTER,
        opaque: false,
      },
    ],
    [
      "file manager's icons shown: transparent, no filter in direct drawing",
      direct,
      false,
      { ...TRANSPARENT, glassFilter: "none" },
    ],
    ["file manager's icons shown, composited", composited, false, TRANSPARENT],
    ["no picture published", nothingPublished, true, { ...TRANSPARENT, glassFilter: "none" }],
  ])("%s", (_name, backdrop, iconsHidden, plan) => {
    expect(planBackdrop(backdrop, iconsHidden)).toEqual(plan);
  });
});
