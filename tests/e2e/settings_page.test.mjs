// The settings page end to end: its changes reach the store, the tray menu
// (as a tray host reads it over dbusmenu) and the desk windows at once.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { launchChromium, openPage } from "./support/browser.mjs";
import { waitFor } from "./support/host.mjs";
import { command } from "./support/http.mjs";
import { menuLayout, startHostOnSessionBus } from "./support/session_bus.mjs";
import { changesOf, documentFile, listenForChanges } from "./support/store.mjs";

let browser;
before(async () => {
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
});

/** A Swedish session with the host, its settings window's page and a desk window's page. */
async function openPages(t) {
  const host = await startHostOnSessionBus({ env: { LANG: "sv_SE.UTF-8" } });
  t.after(() => host.stop());
  assert.equal((await command(host, "open_settings")).status, 200);
  const desk = await openPage(browser, host, "/desk", "desk-0");
  await listenForChanges(desk, host, "desk-0");
  const settings = await openPage(browser, host, "/settings", "settings");
  await settings.locator(".content h1").waitFor();
  return { host, desk, settings };
}

/** Chooses a language on the general tab and waits until the page speaks `lang`. */
async function chooseLanguage(settings, choice, lang) {
  await settings.locator('select[aria-label="locale"]').selectOption(choice);
  await settings.waitForFunction(
    (want) => document.documentElement.lang === want,
    lang,
  );
}

const heardSettings = async (desk) =>
  (await changesOf(desk))
    .map((frame) => JSON.parse(frame).payload)
    .filter((payload) => payload.name === "settings")
    .map((payload) => payload.value);

const trayLabels = async (host) =>
  (await menuLayout(host.bus)).map((e) => e.label);

test(
  "English relabels the page, the tray and the desk windows; auto on a Swedish system is Swedish again",
  { timeout: 240000 },
  async (t) => {
    const { host, desk, settings } = await openPages(t);
    const heading = settings.locator(".content h1");
    assert.equal(await heading.textContent(), "Allmänt");
    assert.equal(await settings.title(), "Inställningar · Corvastel");

    for (const [choice, lang, title, first, tray] of [
      ["en", "en", "Settings · Corvastel", "General", "Settings…"],
      ["auto", "sv", "Inställningar · Corvastel", "Allmänt", "Inställningar…"],
    ]) {
      await chooseLanguage(settings, choice, lang);
      assert.equal(await heading.textContent(), first);
      assert.equal(await settings.title(), title);
      assert.ok(
        await waitFor(async () => (await trayLabels(host))[0] === tray),
        `the tray shows ${tray}`,
      );
      // The desk window heard the change and speaks the new language.
      assert.ok(
        await waitFor(
          async () => (await heardSettings(desk)).at(-1)?.locale === choice,
        ),
        `the desk window heard locale ${choice}`,
      );
      await desk.waitForFunction(
        (want) => document.documentElement.lang === want,
        lang,
      );
    }
    assert.deepEqual(await trayLabels(host), [
      "Inställningar…",
      "Visa Windows skrivbordsikoner",
      undefined,
      "Avsluta Corvastel",
    ]);
  },
);

test(
  "the glass slider writes every step from 0.55 to 0.8, and the page keeps its own glass",
  { timeout: 240000 },
  async (t) => {
    const { host, desk, settings } = await openPages(t);
    await settings.locator('[data-tab="look"]').click();
    const slider = settings.locator('input[aria-label="glass"]');
    assert.equal(await slider.inputValue(), "0.55");
    await slider.focus();
    for (let i = 0; i < 5; i++) await settings.keyboard.press("ArrowRight");
    await settings.keyboard.press("ArrowRight");
    await settings.keyboard.press("ArrowLeft");

    const steps = [0.6, 0.65, 0.7, 0.75, 0.8, 0.85, 0.8];
    assert.ok(
      await waitFor(
        async () => (await heardSettings(desk)).length === steps.length,
      ),
      "the desk window heard each step",
    );
    assert.deepEqual(
      (await heardSettings(desk)).map((value) => value.glass),
      steps,
    );
    assert.ok(
      await waitFor(() => {
        try {
          return (
            JSON.parse(readFileSync(documentFile(host, "settings"), "utf8"))
              .glass === 0.8
          );
        } catch {
          return false;
        }
      }),
    );
    const style = await settings.locator(".settings").getAttribute("style");
    assert.match(style, /--glass:\s*rgba\(20, 23, 32, 0\.9\)/);
  },
);

test(
  "the start-with-session switch makes and removes the autostart entry",
  { timeout: 240000 },
  async (t) => {
    const { host, settings } = await openPages(t);
    const entry = join(
      host.configDir,
      "autostart",
      "se.tuvsen.corvastel.desktop",
    );
    const control = settings.locator('[aria-label="autostart"]');
    // The set-up turned it on at the first run.
    await settings.waitForFunction(
      () =>
        document
          .querySelector('[aria-label="autostart"]')
          ?.getAttribute("aria-checked") === "true",
    );
    assert.equal(existsSync(entry), true);
    for (const on of [false, true]) {
      await control.click();
      await settings.waitForFunction(
        (want) =>
          document
            .querySelector('[aria-label="autostart"]')
            ?.getAttribute("aria-checked") === want,
        String(on),
      );
      assert.equal(existsSync(entry), on);
    }
    assert.match(
      readFileSync(entry, "utf8"),
      /^Exec=.*corvastel-e2e.* --autostart$/m,
    );
  },
);

test(
  "at the window's smallest size every control keeps the width its content needs, in both languages",
  { timeout: 240000 },
  async (t) => {
    const { settings } = await openPages(t);
    await settings.setViewportSize({ width: 640, height: 460 });
    for (const language of ["sv", "en"]) {
      await settings.locator('[data-tab="general"]').click();
      await chooseLanguage(settings, language, language);
      for (const tab of ["general", "look", "desktop"]) {
        await settings.locator(`[data-tab="${tab}"]`).click();
        await settings.locator(`[data-tab="${tab}"].current`).waitFor();
        // Each control beside its label, against a copy of it laid out on
        // its own in the page's font with nothing pressing on it.
        const squeezed = await settings.evaluate(() =>
          [...document.querySelectorAll(".row > :last-child")].flatMap(
            (control) => {
              const free = control.cloneNode(true);
              free.style.cssText =
                "position:absolute;left:0;top:0;visibility:hidden";
              document.querySelector(".settings").append(free);
              const needs = free.getBoundingClientRect().width;
              free.remove();
              const has = control.getBoundingClientRect().width;
              const name = control.closest(".row").dataset.setting;
              return has + 0.5 < needs ? [`${name} ${has} < ${needs}`] : [];
            },
          ),
        );
        assert.deepEqual(squeezed, [], `${language} ${tab}`);
      }
    }
  },
);

test(
  "the about tab names the folder the documents are really in, wherever XDG_CONFIG_HOME puts it",
  { timeout: 120000 },
  async (t) => {
    const { host, settings } = await openPages(t);
    // The test's host has XDG_CONFIG_HOME in a private folder of its own.
    const folder = join(host.configDir, "se.tuvsen.corvastel");
    await settings.locator('[data-tab="about"]').click();
    assert.equal(
      (await settings.locator(".data").textContent()).trim(),
      `Inställningar och sparningar ligger i ${folder}`,
    );
  },
);
