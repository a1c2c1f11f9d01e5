// The idle war in Chromium on a test page of its own: the renderer draws every
// zone, monster and boss, and the view runs, catches up, saves and answers.
import { describe, it } from "node:test";
import assert from "node:assert/strict";
import { harnessPages } from "./support/harnessPage.mjs";
import { idleWarItem, storedIdleWar } from "./support/idlewar.mjs";

const SHOTS = process.env.IDLEWAR_SHOTS;
const COMPACT = [420, 206];
const EXPANDED = [1100, 720];
const MINUTE = 60_000;

const { open: harness, shot } = harnessPages({
  path: "src/games/idlewar/harness.html",
  viewport: { width: 1160, height: 780 },
  shots: SHOTS,
});

const storedGame = storedIdleWar;

async function mount(page, props, [width, height]) {
  await page.evaluate(
    ([props, width, height]) =>
      window.idleWarTest.mountView(props, width, height),
    [
      {
        locale: "en",
        mode: "compact",
        active: true,
        lowPower: false,
        reducedMotion: false,
        initialState: null,
        ...props,
      },
      width,
      height,
    ],
  );
}

const lastSave = (page) =>
  page.evaluate(() => window.idleWarView.saves.at(-1) ?? null);

describe("the pixel renderer", () => {
  it("draws every zone, monster and boss with every effect without a fault", async () => {
    const { page, problems } = await harness();
    assert.deepEqual(
      await page.evaluate(() => window.idleWarTest.drawEverything()),
      [],
    );
    assert.equal(
      await page.evaluate(() => window.idleWarTest.withoutContext()),
      "canvas 2d saknas",
    );
    assert.deepEqual(problems, []);
    await page.close();
  });

  it("scales by whole numbers to the virtual height", async () => {
    const { page } = await harness();
    for (const [width, height, dpr, expected] of [
      [
        420,
        240,
        1,
        { scale: 3, vh: 80, groundY: 68, vw: 140, canvas: [420, 240] },
      ],
      [
        420,
        150,
        1,
        { scale: 2, vh: 75, groundY: 63, vw: 210, canvas: [420, 150] },
      ],
      [
        420,
        206,
        2,
        { scale: 6, vh: 69, groundY: 57, vw: 140, canvas: [840, 412] },
      ],
      [
        100,
        40,
        1,
        { scale: 1, vh: 40, groundY: 28, vw: 100, canvas: [100, 40] },
      ],
    ]) {
      const got = await page.evaluate(
        (spec) => window.idleWarTest.scene(spec),
        {
          zone: 0,
          kind: 0,
          phase: 1,
          width,
          height,
          dpr,
        },
      );
      const { scale, vh, groundY, vw } = got.layout;
      assert.deepEqual(
        { scale, vh, groundY, vw, canvas: got.canvas },
        expected,
        `${width}x${height}@${dpr}`,
      );
      assert.equal(got.layout.monX, got.layout.heroX + 24);
    }
    await page.close();
  });

  it("notices a new zone only when the next wave lies in another", async () => {
    const { page } = await harness();
    assert.deepEqual(
      await page.evaluate(() => window.idleWarTest.zoneNotices([10, 12, 50])),
      [[1], [], [0]],
    );
    await page.close();
  });

  it("scrolls while walking and stands still while the hero lies fallen", async () => {
    const { page } = await harness();
    const walk = await page.evaluate(() =>
      window.idleWarTest.scene({
        zone: 0,
        kind: 0,
        phase: 0,
        width: 420,
        height: 206,
        save: { phaseT: 50 },
        play: 1,
      }),
    );
    const fallen = await page.evaluate(() =>
      window.idleWarTest.scene({
        zone: 0,
        kind: 0,
        phase: 2,
        width: 420,
        height: 206,
        save: { phaseT: 50 },
        play: 1,
      }),
    );
    assert.ok(walk.worldX > 15, `${walk.worldX}`);
    assert.equal(fallen.worldX, 0);
    await page.close();
  });

  it("shows the whole picture again after a resize and after a won boss fight's flash", async () => {
    const { page, problems } = await harness();
    assert.deepEqual(
      await page.evaluate(() => window.idleWarTest.shownThroughChanges()),
      [],
    );
    assert.deepEqual(problems, []);
    await page.close();
  });

  it(
    "shows every zone and boss as a player sees them",
    { skip: !SHOTS },
    async () => {
      const { page } = await harness();
      for (let zone = 0; zone < 5; zone++) {
        for (const kind of [-1, 1]) {
          await page.evaluate((spec) => window.idleWarTest.scene(spec), {
            zone,
            kind,
            phase: 1,
            width: 420,
            height: 206,
            dpr: 1,
            play: 1.5,
            save: { mMaxHp: 1e9, mHp: 1e9, mDmg: 0.5 },
          });
          await shot(page, `zone${zone}-${kind === -1 ? "boss" : "monster"}`);
        }
      }
      await page.close();
    },
  );
});

describe("the view", () => {
  for (const [name, ago, mode, time, lines, missing] of [
    [
      "ten minutes away, compact",
      10 * MINUTE,
      "compact",
      "10m passed",
      [/gold$/m],
      /monsters defeated/,
    ],
    [
      "ten minutes away, expanded",
      10 * MINUTE,
      "expanded",
      "10m passed",
      [/monsters defeated/],
      null,
    ],
    [
      "fourteen hours away",
      14 * 60 * MINUTE,
      "expanded",
      "12h 0m passed",
      ["Time away counts for at most 12 hours."],
      null,
    ],
  ]) {
    it(`reports an absence: ${name}`, async () => {
      const { page, problems } = await harness();
      await mount(
        page,
        { mode, initialState: storedGame(ago) },
        mode === "compact" ? COMPACT : EXPANDED,
      );
      const dialog = page.getByRole("dialog", { name: "While you were away" });
      await dialog.waitFor();
      const text = await dialog.innerText();
      assert.ok(text.includes(time), text);
      for (const line of lines)
        assert.match(
          text,
          line instanceof RegExp
            ? line
            : new RegExp(line.replace(/\./g, "\\.")),
        );
      if (missing) assert.doesNotMatch(text, missing);
      await shot(page, `away-${mode}-${ago}`);
      // The catch-up is saved at once.
      const saved = await lastSave(page);
      assert.ok(
        saved.time >= Math.min(ago / 1000, 43_200) - 1,
        `${saved.time}`,
      );
      await dialog.getByRole("button", { name: "Continue" }).click();
      await dialog.waitFor({ state: "detached" });
      assert.deepEqual(problems, []);
      await page.close();
    });
  }

  it("simulates twenty seconds away without a report", async () => {
    const { page } = await harness();
    await mount(page, { initialState: storedGame(20_000) }, COMPACT);
    await page.waitForFunction(() => window.idleWarView.saves.length > 0);
    const saved = await lastSave(page);
    assert.ok(saved.time >= 19.9, `${saved.time}`);
    assert.equal(await page.getByRole("dialog").count(), 0);
    await page.close();
  });

  it("runs compact: fights, saves about once a second, saves on stop and expands", async () => {
    const { page, problems } = await harness();
    await mount(page, { initialState: storedGame(0) }, COMPACT);
    await page.waitForFunction(
      () => (window.idleWarView.saves.at(-1)?.life.kills ?? 0) >= 1,
      null,
      {
        timeout: 60_000,
      },
    );
    await shot(page, "compact");
    const group = page.getByRole("group", {
      name: /Idle War: Quen fights on wave \d+/,
    });
    await group.waitFor();
    // The enlarge button lies on a dark backing, so that its light sign
    // reads on the bright sky of the first zone.
    const expand = page.getByRole("button", { name: "Expand game" });
    const backing = await expand.evaluate(
      (el) => getComputedStyle(el).backgroundColor,
    );
    const [r, g, b, a = 1] = backing.match(/[\d.]+/g).map(Number);
    assert.ok(a >= 0.5 && (r + g + b) / 3 < 80, `backing ${backing}`);
    await expand.click();
    assert.deepEqual(await page.evaluate(() => window.idleWarView.calls), [
      "expand",
    ]);
    // Counted and stopped in one go, so that no frame can save in between.
    const before = await page.evaluate(() => {
      const count = window.idleWarView.saves.length;
      window.idleWarView.props.active = false;
      return count;
    });
    await page.waitForFunction(
      (n) => window.idleWarView.saves.length > n,
      before,
    );
    const stopped = await lastSave(page);
    // Nothing advances while stopped: a running game would have saved again
    // within a second and thirty frames.
    await page.evaluate(
      () =>
        new Promise((resolve) => {
          const start = performance.now();
          let frames = 0;
          const next = (now) => {
            if (++frames >= 30 && now - start > 1200) resolve();
            else requestAnimationFrame(next);
          };
          requestAnimationFrame(next);
        }),
    );
    assert.equal(
      await page.evaluate(() => window.idleWarView.saves.length),
      before + 1,
    );
    assert.ok(Math.abs(stopped.lastSeen - Date.now()) < 60_000);
    assert.deepEqual(problems, []);
    await page.close();
  });

  it("goes on saving about once a second after the wall clock is set back an hour", async () => {
    const { page, problems } = await harness();
    await mount(page, { initialState: storedGame(0) }, COMPACT);
    await page.waitForFunction(() => window.idleWarView.saves.length >= 1);
    const before = await page.evaluate(() => {
      const wall = Date.now.bind(Date);
      Date.now = () => wall() - 3_600_000;
      return window.idleWarView.saves.length;
    });
    await page.waitForFunction(
      (n) => window.idleWarView.saves.length >= n + 2,
      before,
      { timeout: 60_000 },
    );
    // The saves tell the time by the clock as it is now.
    const saved = await lastSave(page);
    assert.ok(Math.abs(saved.lastSeen - (Date.now() - 3_600_000)) < MINUTE);
    assert.deepEqual(problems, []);
    await page.close();
  });

  for (const [mode, size] of [
    ["compact", COMPACT],
    ["expanded", EXPANDED],
  ]) {
    it(`${mode}: the boss timer bar lies under the pills, not beside them`, async () => {
      const { page, problems } = await harness();
      // A boss that neither falls nor fells the hero while the test looks.
      const boss = storedGame(0, {
        wave: 10,
        maxWave: 10,
        phase: 1,
        mKind: -1,
        mHp: 1e9,
        mMaxHp: 1e9,
        bossT: 20,
        hp: 1e9,
      });
      await mount(page, { mode, initialState: boss }, size);
      const bar = page.getByRole("progressbar", { name: /s left/ });
      await bar.waitFor();
      const { pills, timer } = await page.evaluate(() => {
        const box = (el) => {
          const r = el.getBoundingClientRect();
          return { top: r.top, bottom: r.bottom, width: r.width };
        };
        return {
          pills: [...document.querySelectorAll(".top-left .pill")].map(box),
          timer: box(document.querySelector("[role=progressbar]")),
        };
      });
      for (const pill of pills)
        assert.ok(
          timer.top >= pill.bottom,
          `bar top ${timer.top}, pill bottom ${pill.bottom}`,
        );
      assert.equal(timer.width, mode === "compact" ? 120 : 240);
      await shot(page, `boss-timer-${mode}`);
      assert.deepEqual(problems, []);
      await page.close();
    });
  }

  it("expanded: keys use skills by hand except while typing a name, and the name is kept", async () => {
    const { page, problems } = await harness();
    // The hero is on a long walk to the next fight: a ready skill casts
    // itself only after seconds of fighting, so however long the typing
    // takes, a skill that is cast can only have been cast by a key.
    await mount(
      page,
      { mode: "expanded", initialState: storedGame(0, { phaseT: 1000 }) },
      EXPANDED,
    );
    const rename = page.getByRole("button", { name: "Quen" });
    await rename.click();
    const field = page.getByRole("textbox", { name: "Rename the hero" });
    await field.fill("Ada");
    await field.press("2");
    await page.getByRole("button", { name: "Save", exact: true }).click();
    await page.getByRole("button", { name: "Ada2" }).waitFor();
    let saved = await lastSave(page);
    assert.equal(saved.name, "Ada2");
    assert.deepEqual(
      saved.skillCd.map((cd) => cd > 0),
      [false, false, false],
    );
    await page.keyboard.press("2");
    // The save made by the cast itself, not one made later while the
    // cooldown ran on.
    saved = await (
      await page.waitForFunction(() =>
        window.idleWarView.saves.find((save) => save.skillPower[1] === 1.5),
      )
    ).jsonValue();
    // The ward's cooldown of 20 s and its 6 s of cover start together and
    // run down together, however long the save took to come.
    assert.ok(
      saved.skillActive[1] > 0 &&
        saved.skillCd[1] <= 20 &&
        Math.abs(saved.skillCd[1] - saved.skillActive[1] - 14) < 1e-6,
      `${saved.skillCd} ${saved.skillActive}`,
    );
    assert.ok(
      saved.shield > 0.4 * 50 && saved.shield <= 0.45 * 50 + 1e-9,
      `${saved.shield}`,
    );
    // The skills tab holds a whole card per skill, not a square button.
    await page.getByRole("tab", { name: "Skills" }).click();
    const cards = page.locator("[role=tabpanel] [data-skill]");
    assert.equal(await cards.count(), 3);
    for (const card of await cards.all()) {
      const { width, height } = await card.boundingBox();
      assert.ok(width > 150 && height > 60, `a card of ${width} x ${height}`);
    }
    await shot(page, "expanded");
    assert.deepEqual(problems, []);
    await page.close();
  });

  it("expanded: buys upgrades, shows gear in Swedish, arms the new journey before starting it", async () => {
    const { page, problems } = await harness();
    const spear = idleWarItem({ id: 4, slot: 0, base: 2, dmg: 3 });
    const trinket = idleWarItem({
      id: 5,
      slot: 2,
      base: 1,
      rarity: 2,
      crit: 0.03,
      critDmg: 0.4,
      gold: 0.2,
    });
    await mount(
      page,
      {
        mode: "expanded",
        locale: "sv",
        initialState: storedGame(0, {
          gold: 100,
          maxWave: 51,
          wave: 51,
          bag: [spear, trinket],
          nextItemId: 6,
        }),
      },
      EXPANDED,
    );
    const damage = page.locator("[data-upgrade='0']");
    await damage.getByRole("button", { name: /^Köp/ }).click();
    await damage.getByText("Nv 1").waitFor();
    await page.getByRole("tab", { name: "Utrustning" }).click();
    await page.getByText("Vanligt spjut").waitFor();
    const epic = page.locator("[data-item='5']");
    assert.equal(await epic.locator(".stat").count(), 3);
    await shot(page, "gear-sv");
    await page.getByRole("tab", { name: /Ny resa/ }).click();
    const go = page.getByRole("button", {
      name: "Påbörja en ny resa (+10 Ärrmärken)",
    });
    await go.click();
    await page
      .getByRole("button", { name: "Säker? Klicka igen för att börja om." })
      .click();
    await page.waitForFunction(
      () => window.idleWarView.saves.at(-1)?.prestiges === 1,
    );
    const saved = await lastSave(page);
    assert.deepEqual(
      [saved.marks, saved.wave, saved.gold, saved.bag.length],
      [10, 1, 0, 0],
    );
    assert.deepEqual(problems, []);
    await page.close();
  });
});
