// The search palette's field, which lives in a frame of its own, typed into
// with the engine's own keys in Chromium and in WebKitGTK, the engine users
// run: it has the keyboard when the palette opens, the first letter typed
// and the last one deleted change the query, the arrows, Tab, Enter and Escape
// work, a selection of its text is typed over, and once the palette closes
// the page's own keys work again.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { waitFor } from "./support/host.mjs";
import { openDesk, openWebKitDesk } from "./support/desk.mjs";
import { asPath, textOpenerIn } from "./support/opener.mjs";
import { KEY } from "./support/webkit.mjs";

const FILES = ["apple.txt", "banana.txt", "cherry.txt", "date.txt"];

// In the page: the palette's field (its text, and whether it has the focus
// in its frame and the frame in the page) and its rows, or null when no
// palette is open.
function palette() {
  const frame = document.querySelector(".palette .field");
  const input = frame?.contentDocument?.querySelector("input");
  if (!input) return null;
  return {
    value: input.value,
    focused:
      document.activeElement === frame &&
      input.ownerDocument.activeElement === input,
    placeholder: input.placeholder,
    rows: [...document.querySelectorAll(".palette .row .label")].map(
      (label) => label.textContent,
    ),
    active: document.querySelector(".palette .row.active .label")?.textContent,
    rowFocused: document.activeElement?.matches(".palette .row")
      ? document.activeElement.querySelector(".label").textContent
      : null,
  };
}

/**
 * The steps, through `engine`: { shown() (the palette's state or null),
 * press(key, ctrl, shift), type(text) }, and the opener's list of opened paths.
 */
async function typeIntoPalette(engine, opened, desktop) {
  const until = async (check, what) => {
    let last;
    const ok = await waitFor(
      async () => {
        last = await engine.shown();
        return check(last);
      },
      { tries: 100, delay: 50 },
    );
    assert.ok(ok, `${what}: ${JSON.stringify(last)}`);
    return last;
  };

  await engine.press("Space", true);
  const start = await until(
    (p) => p?.focused && p.rows.length > 0,
    "Ctrl+Space opens the palette with its field focused",
  );
  assert.equal(start.placeholder, "Search files and apps");
  assert.equal(start.value, "");

  // The first letter makes the field's text, Backspace empties it again.
  await engine.type("b");
  await until(
    (p) => p.value === "b" && p.rows.join() === "banana.txt",
    "the first letter is the query",
  );
  await engine.press("Backspace");
  await until(
    (p) => p.value === "" && p.rows.join() === start.rows.join(),
    "deleting the last letter lists what an empty query does",
  );

  // The arrows move the active row; a selection of the text is typed over.
  await engine.type("a");
  const listed = await until((p) => p.rows.length > 1, "several rows");
  assert.equal(listed.active, listed.rows[0]);
  await engine.press("ArrowDown");
  await until((p) => p.active === listed.rows[1], "ArrowDown");
  await engine.press("ArrowUp");
  await until((p) => p.active === listed.rows[0], "ArrowUp");

  // Tab goes on to the rows and Shift+Tab back into the field, as the
  // document's order has them.
  await engine.press("Tab");
  await until(
    (p) => p.rowFocused === listed.rows[0],
    "Tab reaches the first row",
  );
  await engine.press("Tab", false, true);
  await until((p) => p.focused, "Shift+Tab goes back to the field");
  await engine.press("a", true);
  await engine.type("cher");
  await until(
    (p) => p.value === "cher" && p.rows.join() === "cherry.txt",
    "the selected text is typed over",
  );

  // Escape closes; the page has the keys again and opens it afresh.
  await engine.press("Escape");
  await until((p) => p === null, "Escape closes the palette");
  await engine.press("Space", true);
  await until(
    (p) => p?.focused && p.value === "",
    "the page's Ctrl+Space opens it again after Escape",
  );

  // Enter opens the active row and closes the palette.
  await engine.type("date");
  await until((p) => p.rows[0] === "date.txt", "the query's rows");
  await engine.press("Enter");
  await until((p) => p === null, "Enter closes the palette");
  const date = join(desktop, "date.txt");
  assert.ok(
    await waitFor(() => opened().map(asPath).includes(date)),
    `Enter opens the top row: ${opened()}`,
  );
}

test("Chromium: the palette's field takes the keys, and the page has them back after Escape", async (t) => {
  let opener;
  const { page, desktop } = await openDesk(t, {
    files: FILES,
    prepare: (home) => (opener = textOpenerIn(home)),
  });
  await typeIntoPalette(
    {
      shown: () => page.evaluate(palette),
      press: (key, ctrl, shift) =>
        page.keyboard.press(
          `${ctrl ? "Control+" : ""}${shift ? "Shift+" : ""}${key}`,
        ),
      type: (text) => page.keyboard.type(text),
    },
    () => opener.opened().filter(Boolean),
    desktop,
  );
});

// WebDriver's values of the keys the steps press.
const WEBDRIVER_KEYS = {
  Space: " ",
  Backspace: "\uE003",
  ArrowUp: "\uE013",
  ArrowDown: "\uE015",
  Escape: KEY.escape,
  Enter: KEY.enter,
  Tab: KEY.tab,
};

test("WebKitGTK: the palette's field takes the keys, and the page has them back after Escape", async (t) => {
  const {
    wk,
    desktop,
    prepared: opener,
  } = await openWebKitDesk(t, { files: FILES, prepare: textOpenerIn });
  assert.ok(
    await wk.waitFor(
      (n) => document.querySelectorAll("[data-path]").length >= n,
      [FILES.length],
      { tries: 600 },
    ),
    "the desk draws its files",
  );
  await typeIntoPalette(
    {
      shown: () => wk.evaluate(palette),
      press: (key, ctrl, shift) =>
        wk.press(
          ...(ctrl ? [KEY.control] : []),
          ...(shift ? [KEY.shift] : []),
          WEBDRIVER_KEYS[key] ?? key,
        ),
      type: (text) => wk.type(text),
    },
    () => opener.opened().filter(Boolean),
    desktop,
  );
});
