import { describe, expect, it } from "vitest";
import type { DeskBackdrop } from "../../shared";
import { GLASS_FILTER, PLAIN_DESK, planBackdrop, TRANSPARENT, type BackdropPlan } from "./plan";

const direct: DeskBackdrop = {
  mode: "direct",
  see_through: true,
  picture: "/p?b=0",
  glass: "/p?b=1",
};
const composited: DeskBackdrop = { ...direct, mode: "composited" };
const nothingPublished: DeskBackdrop = { ...direct, picture: null, glass: null };
// Nothing composites the screen: a transparent page would be drawn directly.
const nothingComposites: DeskBackdrop = { ...direct, see_through: false };
const drawnDirectly = {
  picture: "/p?b=0",
  colour: null,
  glass: "/p?b=1",
  glassLayer: 'url("/p?b=1") 0 0 / 100vw 100vh no-repeat fixed',
  glassFilter: "none",
  opaque: true,
};
const plain = { ...TRANSPARENT, colour: PLAIN_DESK, glassFilter: "none", opaque: true };

describe("planBackdrop", () => {
  it.each<[string, DeskBackdrop | null, boolean, BackdropPlan]>([
    ["no answer from the host", null, true, TRANSPARENT],
    ["direct drawing: the picture, its blurred copy as glass, opaque", direct, true, drawnDirectly],
    [
      "composited: the picture under the real glass filter",
      composited,
      true,
      {
        picture: "/p?b=0",
        colour: null,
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
    ["no picture published, direct drawing: a plain colour, opaque", nothingPublished, true, plain],
    [
      "no picture published, file manager's icons shown: transparent",
      nothingPublished,
      false,
      { ...TRANSPARENT, glassFilter: "none" },
    ],
    [
      "no picture published, composited: transparent",
      { ...nothingPublished, mode: "composited" },
      true,
      TRANSPARENT,
    ],
    ["nothing composites: the picture, opaque", nothingComposites, true, drawnDirectly],
    [
      "nothing composites, file manager's icons shown: still the picture, opaque",
      nothingComposites,
      false,
      drawnDirectly,
    ],
    [
      "nothing composites, no picture published: a plain colour, opaque",
      { ...nothingComposites, picture: null, glass: null },
      true,
      plain,
    ],
    [
      "nothing composites, composited views: as composited",
      { ...composited, see_through: false },
      false,
      TRANSPARENT,
    ],
  ])("%s", (_name, backdrop, iconsHidden, plan) => {
    expect(planBackdrop(backdrop, iconsHidden)).toEqual(plan);
  });
});
