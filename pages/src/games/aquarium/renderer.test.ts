// @vitest-environment happy-dom
// What a frame of the aquarium renderer holds, whatever frames came before it.
import { describe, expect, it, vi } from "vitest";
import { PLANTS } from "./catalogue";
import { PLANT_DRAWERS } from "./drawPlants";
import { installFakeCanvas } from "./fakeCanvas";
import { createAquariumGame, newAquariumSave } from "./model";
import { AquariumRenderer, PLAIN_DAY } from "./renderer";

installFakeCanvas();

/** A tank that owns every plant, and a renderer sized for a fence. */
function tank() {
  const save = newAquariumSave(Date.now());
  save.items = [...save.items, ...PLANTS.map((p) => p.id).filter((id) => id !== "grass")];
  const game = createAquariumGame(save);
  const renderer = new AquariumRenderer(document.createElement("canvas"));
  const world = renderer.resize(420, 246, 1);
  game.world.w = world.w;
  game.world.h = world.h;
  return { game, renderer };
}

/** The plants drawn while `draw` runs. */
function plantsDrawnBy(draw: () => void): string[] {
  const drawn: string[] = [];
  const spies = PLANTS.map((p) =>
    vi.spyOn(PLANT_DRAWERS, p.plant).mockImplementation(() => void drawn.push(p.plant)),
  );
  try {
    draw();
  } finally {
    for (const spy of spies) spy.mockRestore();
  }
  return drawn.sort();
}

const EVERY_PLANT = PLANTS.map((p) => p.plant).sort();

describe("the aquarium renderer's plants", () => {
  it("shows every owned plant in a tank drawn only once", () => {
    const { game, renderer } = tank();
    expect(plantsDrawnBy(() => renderer.draw(game, 0, 10, PLAIN_DAY))).toEqual(EVERY_PLANT);
  });

  it("shows every owned plant in the first frame after a resize", () => {
    const { game, renderer } = tank();
    for (let f = 0; f < 20; f++) renderer.draw(game, 0, 10 + f / 30, PLAIN_DAY);
    renderer.resize(500, 300, 1);
    expect(plantsDrawnBy(() => renderer.draw(game, 0, 11, PLAIN_DAY))).toEqual(EVERY_PLANT);
  });
});
