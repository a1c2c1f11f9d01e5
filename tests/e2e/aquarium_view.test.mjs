// The aquarium game in Chromium on a test page of its own: the renderer draws
// everything, and the view's controls, cards, texts and saves work.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { harnessPages } from "./support/harnessPage.mjs";

const SHOTS = process.env.AQUARIUM_SHOTS;
const COMPACT = [420, 246];
const EXPANDED = [1180, 780];
const HOUR = 3_600_000;

const { open: harness, shot } = harnessPages({
  path: "src/games/aquarium/harness.html",
  viewport: { width: 1240, height: 820 },
  shots: SHOTS,
});

function save(change = {}) {
  return {
    version: 1,
    lastSeen: Date.now(),
    created: Date.now(),
    pearls: 0,
    fish: [
      { id: 1, species: "strimling", x: 200, y: 150, hunger: 0.8, mood: 0.8 },
      { id: 2, species: "knubbis", x: 400, y: 200, hunger: 0.8, mood: 0.8 },
    ],
    ...change,
  };
}

async function mountView(page, props, [width, height]) {
  await page.evaluate(
    ([props, width, height]) =>
      window.aquariumTest.mount(
        {
          locale: "en",
          mode: "compact",
          active: true,
          lowPower: false,
          reducedMotion: false,
          ...props,
        },
        width,
        height,
      ),
    [props, width, height],
  );
  // The game saves on its first frame.
  await page.waitForFunction(() => window.aquariumTest.saves.length > 0);
}

const lastSave = (page) =>
  page.evaluate(() => window.aquariumTest.saves.at(-1));
const saveCount = (page) =>
  page.evaluate(() => window.aquariumTest.saves.length);

describe("the aquarium renderer", () => {
  it("keeps every plant and every fish body inside the picture it keeps for it", async () => {
    const { page } = await harness();
    assert.deepEqual(
      await page.evaluate(() => window.aquariumTest.strayInk()),
      [],
    );
  });

  it("shows each frame whole on the canvas through resizes, new fish and plants, feeding, wiping, algae and night", async () => {
    const { page, problems } = await harness();
    assert.deepEqual(
      await page.evaluate(() => window.aquariumTest.shownThroughChanges()),
      [],
    );
    assert.deepEqual(problems, []);
  });

  it("draws every species, item and background by day and night, and every shop picture", async () => {
    const { page, problems } = await harness();
    const { errors, blank } = await page.evaluate(() =>
      window.aquariumTest.drawEverything(),
    );
    assert.deepEqual(errors, []);
    // Tanks have a picture of their own in the shop; an unknown id draws nothing.
    assert.deepEqual(blank, ["tank0", "tank1", "tank2", "tank3", "nothing"]);
    const light = {};
    for (const day of [1, 0]) {
      await page.evaluate(
        (day) => window.aquariumTest.showShowcase("lagoon", day, 1200, 520),
        day,
      );
      light[day] = await page.evaluate(() =>
        window.aquariumTest.stats("#showcase"),
      );
      await shot(page, `renderer-lagoon-day${day}`);
    }
    assert.ok(
      light[1].variety > 0.05,
      `a full scene has many colours (${light[1].variety})`,
    );
    assert.ok(
      light[0].brightness < light[1].brightness * 0.7,
      "night darkens the tank",
    );
    for (const bg of ["deep", "jungle", "sunset"]) {
      await page.evaluate(
        (bg) => window.aquariumTest.showShowcase(bg, 1, 900, 400),
        bg,
      );
      await shot(page, `renderer-${bg}`);
    }
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe("the aquarium view", () => {
  for (const [name, props, title] of [
    [
      "Swedish after 3 hours",
      { locale: "sv", initialState: save({ lastSeen: Date.now() - 3 * HOUR }) },
      "Medan du var borta (3 h)",
    ],
    [
      "English after 2 days 5 hours",
      { initialState: save({ lastSeen: Date.now() - 53 * HOUR }) },
      "While you were away (2 days 5 h)",
    ],
    [
      "English after 8 days",
      { initialState: save({ lastSeen: Date.now() - 192 * HOUR }) },
      "While you were away (over a week)",
    ],
  ]) {
    it(`shows the absence card: ${name}`, async () => {
      const { page, problems } = await harness();
      await mountView(page, props, COMPACT);
      const card = page.locator(".aquarium [role=status] h2");
      assert.equal(await card.textContent(), title);
      await shot(page, `absence-${props.locale ?? "en"}`);
      await page.locator(".aquarium button.primary").click();
      await page.waitForSelector(".aquarium h2", { state: "detached" });
      assert.deepEqual(problems, []);
      await page.close();
    });
  }

  it("catches up a short absence without a card and saves the present", async () => {
    const { page } = await harness();
    const before = Date.now();
    await mountView(
      page,
      { initialState: save({ lastSeen: before - 45_000 }) },
      COMPACT,
    );
    assert.equal(await page.locator(".aquarium h2").count(), 0);
    assert.ok((await lastSave(page)).lastSeen >= before - 1_000);
    await page.close();
  });

  it("shows the pearl count, asks to be enlarged, saves when stopped and reads a locale it lacks in Swedish", async () => {
    const { page } = await harness();
    await mountView(
      page,
      { locale: "de", initialState: save({ pearls: 57.9 }) },
      COMPACT,
    );
    assert.equal(await page.locator(".pearl-count").textContent(), "57");
    // The chip is a picture of the count, named by it, so that it is announced.
    await page.getByRole("img", { name: "57 pärlor", exact: true }).waitFor();
    await page.getByRole("button", { name: "Förstora akvariet" }).click();
    assert.deepEqual(await page.evaluate(() => window.aquariumTest.calls), [
      "expand",
    ]);
    const saves = await saveCount(page);
    await page.evaluate(() => window.aquariumTest.set({ active: false }));
    await page.waitForFunction(
      (n) => window.aquariumTest.saves.length > n,
      saves,
    );
    // The stopped tank holds still; reached from the keyboard it shows a
    // ring along its edge.
    const box = await page.locator("canvas.scene").boundingBox();
    const edge = { x: box.x, y: box.y, width: 2, height: box.height };
    const unfocused = await page.screenshot({ clip: edge });
    await page.keyboard.press("Shift+Tab");
    assert.equal(
      await page.evaluate(() => document.activeElement?.className),
      "scene",
    );
    assert.notDeepEqual(await page.screenshot({ clip: edge }), unfocused);
    await page.close();
  });

  it("draws the pearl chip's shadow from a picture painted for it, as its box shadow looks", async () => {
    const { page } = await harness();
    await mountView(page, { initialState: save({ pearls: 1234 }) }, COMPACT);
    const saves = await saveCount(page);
    await page.evaluate(() => window.aquariumTest.set({ active: false }));
    await page.waitForFunction(
      (n) => window.aquariumTest.saves.length > n,
      saves,
    );
    // Over the tank, a box shadow would be blurred again in every frame.
    await page.waitForFunction(
      () =>
        getComputedStyle(document.querySelector(".pearl-chip")).boxShadow ===
        "none",
    );
    const chip = await page.locator(".pearl-chip").boundingBox();
    const tank = await page.locator("canvas.scene").boundingBox();
    const clip = {
      x: tank.x,
      y: chip.y - 30,
      width: chip.x + chip.width + 50 - tank.x,
      height: tank.y + tank.height - (chip.y - 30),
    };
    const shown = async (css) => {
      await page.evaluate((css) => {
        const style =
          document.getElementById("shadow-as") ??
          document.head.appendChild(document.createElement("style"));
        style.id = "shadow-as";
        style.textContent = css;
      }, css);
      return (await page.screenshot({ clip })).toString("base64");
    };
    const drawn = await shown("");
    const blurred = await shown(
      ".pearl-chip { box-shadow: 0 8px 24px rgba(0, 0, 0, 0.25) !important } .pearl-chip::before { display: none }",
    );
    const none = await shown(".pearl-chip::before { display: none }");
    // The largest difference of a colour channel between two pictures.
    const apart = (a, b) =>
      page.evaluate(
        async ([a, b]) => {
          const pixels = async (data) => {
            const bitmap = await createImageBitmap(
              await (await fetch(`data:image/png;base64,${data}`)).blob(),
            );
            const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
            const g = canvas.getContext("2d");
            g.drawImage(bitmap, 0, 0);
            return g.getImageData(0, 0, bitmap.width, bitmap.height).data;
          };
          const [p, q] = [await pixels(a), await pixels(b)];
          let most = 0;
          for (let i = 0; i < p.length; i++)
            most = Math.max(most, Math.abs(p[i] - q[i]));
          return most;
        },
        [a, b],
      );
    assert.ok((await apart(drawn, blurred)) <= 4);
    assert.ok((await apart(drawn, none)) >= 12);
    await page.close();
  });

  for (const [mode, size, wipes] of [
    ["compact", COMPACT, false],
    ["expanded", EXPANDED, true],
  ]) {
    it(`a 30 pixel drag in ${mode} mode ${wipes ? "wipes algae" : "feeds and wipes nothing"}`, async () => {
      const { page } = await harness();
      await mountView(page, { mode, initialState: save({ algae: 0.6 }) }, size);
      const box = await page.locator("canvas.scene").boundingBox();
      const x = box.x + box.width / 2;
      const y = box.y + box.height / 2;
      await page.mouse.move(x, y);
      await page.mouse.down();
      for (let i = 1; i <= 6; i++) await page.mouse.move(x + 5 * i, y);
      await page.mouse.up();
      const count = await saveCount(page);
      // Wait for a save that follows the gesture (at once or by the periodic save).
      await page.waitForFunction(
        (n) => window.aquariumTest.saves.length > n,
        count,
        { timeout: 20_000 },
      );
      const algae = (await lastSave(page)).algae;
      if (wipes) assert.ok(algae < 0.6, `algae wiped (${algae})`);
      else assert.ok(algae >= 0.6, `algae untouched (${algae})`);
      await page.close();
    });
  }

  it("wiping the glass clean says so once", async () => {
    const { page } = await harness();
    await mountView(
      page,
      { mode: "expanded", initialState: save({ algae: 0.06 }) },
      EXPANDED,
    );
    // The notice shows for a few seconds from the move that clears the
    // glass, and a loaded machine can take longer than that for the rest of
    // the gesture: the page itself notes each time the notice appears.
    await page.evaluate((message) => {
      window.glassNotices = 0;
      let shown = false;
      new MutationObserver(() => {
        const now = [...document.querySelectorAll("[role=status]")].some(
          (element) => element.textContent.trim() === message,
        );
        if (now && !shown) window.glassNotices++;
        shown = now;
      }).observe(document.body, {
        childList: true,
        subtree: true,
        characterData: true,
      });
    }, "The glass is clear again.");
    const box = await page.locator("canvas.scene").boundingBox();
    await page.mouse.move(box.x + 100, box.y + 300);
    await page.mouse.down();
    for (let i = 1; i <= 30; i++)
      await page.mouse.move(box.x + 100 + 25 * i, box.y + 300 + (i % 2) * 40);
    await page.mouse.up();
    await page.waitForFunction(() => window.glassNotices > 0);
    // Saves come at most once a second, so the wiped tank reaches the save
    // a moment after the notice; algae grow back far too slowly to pass 0.001.
    await page.waitForFunction(
      () => window.aquariumTest.saves.at(-1).algae < 0.001,
      undefined,
      { timeout: 20_000 },
    );
    assert.equal(await page.evaluate(() => window.glassNotices), 1);
    await page.close();
  });

  it("disables fish purchases in a full tank and tanks out of order, and buys a plant", async () => {
    const { page, problems } = await harness({
      width: EXPANDED[0] + 20,
      height: EXPANDED[1] + 20,
    });
    const fish = Array.from({ length: 12 }, (_, i) => ({
      id: i + 1,
      species: "lyktfisk",
      x: 100 + 50 * i,
      y: 200,
    }));
    await mountView(
      page,
      { mode: "expanded", initialState: save({ fish, tank: 1, pearls: 5000 }) },
      EXPANDED,
    );
    const fishButton = page.locator('.row[data-id="pilhaj"] button');
    assert.equal(await fishButton.isDisabled(), true);
    assert.equal(
      await fishButton.getAttribute("title"),
      "The tank is full. Buy a bigger one in the shop.",
    );
    assert.equal(
      await page.locator('.row[data-id="tank3"] button').isDisabled(),
      true,
    );
    assert.equal(
      await page.locator('.row[data-id="tank2"] button').isDisabled(),
      false,
    );
    assert.equal(
      await page.locator('.row[data-id="tank1"] .state').textContent(),
      "Owned",
    );
    await page.locator('.row[data-id="kelp"] button').click();
    await page.getByText("Ribbon kelp is in place.").waitFor();
    await page.waitForFunction(() =>
      window.aquariumTest.saves.at(-1).items.includes("kelp"),
    );
    assert.equal(
      await page.locator('.row[data-id="kelp"] .state').textContent(),
      "Owned",
    );
    await page.locator('.row[data-id="tank2"] button').click();
    await page.getByText("The tank now holds 18 fish.").waitFor();
    await shot(page, "expanded-shop");
    assert.deepEqual(problems, []);
    await page.close();
  });

  it("selects a fish from the list, renames it, and cares for the tank", async () => {
    const { page, problems } = await harness({
      width: EXPANDED[0] + 20,
      height: EXPANDED[1] + 20,
    });
    await mountView(
      page,
      { mode: "expanded", initialState: save({ algae: 0.5, water: 0.3 }) },
      EXPANDED,
    );
    await page.getByRole("tab", { name: "Fish" }).click();
    await page.locator('[data-fish="2"]').click();
    const input = page.getByPlaceholder("Name this fish");
    await input.fill("  Bubbles\u0007 ");
    await page.waitForFunction(
      () => window.aquariumTest.saves.at(-1).fish[1].name === "Bubbles",
    );
    assert.match(await page.locator(".card .title").textContent(), /Bubbles/);
    assert.match(
      await page.locator(".card .age").textContent(),
      /In the tank for \d+ min/,
    );
    await shot(page, "expanded-fish");
    await page.getByRole("tab", { name: "Tank" }).click();
    await page.getByRole("button", { name: "Clean the glass" }).click();
    await page.getByText("The glass is clear again.").waitFor();
    await page.getByRole("button", { name: "Change water" }).click();
    await page.getByText("Fresh water! The fish are delighted.").waitFor();
    await page.waitForFunction(() => {
      const last = window.aquariumTest.saves.at(-1);
      return last.algae < 0.001 && last.water > 0.999;
    });
    await shot(page, "expanded-tank");
    await page.getByRole("button", { name: "Close" }).last().click();
    assert.deepEqual(await page.evaluate(() => window.aquariumTest.calls), [
      "collapse",
    ]);
    assert.deepEqual(problems, []);
    await page.close();
  });
});
