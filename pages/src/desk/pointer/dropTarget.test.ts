// @vitest-environment happy-dom
import { beforeAll, describe, expect, it } from "vitest";
import { dropTargetOf } from "./dropTarget";

// The markers as the desk draws them: loose tiles, a group fence with a
// folder, a portal fence, and a widget fence without a drop marker.
const DESK = `
  <main id="desk">
    <div data-path="::{bin}" data-container="loose" data-drop="bin"><img id="bin-icon"></div>
    <div data-path="/d/Projects" data-container="loose" data-drop="folder:/d/Projects"><span id="loose-folder-label"></span></div>
    <div data-path="/d/a.txt" data-container="loose"><span id="loose-file-label"></span></div>
    <section data-fence="g1" data-drop="fence:g1">
      <header id="g1-header"></header>
      <div id="g1-body">
        <div data-path="/d/Inbox" data-container="g1" data-drop="folder:/d/Inbox"><img id="fenced-folder-icon"></div>
        <div data-path="/d/b.txt" data-container="g1"><img id="fenced-file-icon"></div>
      </div>
    </section>
    <section data-fence="w1"><div id="game"></div></section>
    <div id="bare"></div>
  </main>`;

beforeAll(() => {
  document.body.innerHTML = DESK;
});

describe("the drop target of the element under the pointer", () => {
  it.each([
    ["the Recycle Bin tile", "bin-icon", [], "bin"],
    ["a loose folder", "loose-folder-label", ["/d/a.txt"], "folder:/d/Projects"],
    [
      "a loose folder dragged onto itself counts as the desk",
      "loose-folder-label",
      ["/d/a.txt", "/d/Projects"],
      "desk",
    ],
    ["a fenced folder", "fenced-folder-icon", [], "folder:/d/Inbox"],
    [
      "a fenced folder dragged onto itself counts as its fence",
      "fenced-folder-icon",
      ["/d/Inbox"],
      "fence:g1",
    ],
    [
      "a folder is matched by its exact path",
      "fenced-folder-icon",
      ["/d/inbox"],
      "folder:/d/Inbox",
    ],
    ["a plain file in a fence counts as the fence", "fenced-file-icon", [], "fence:g1"],
    ["a fence header", "g1-header", [], "fence:g1"],
    ["a plain loose file counts as the desk", "loose-file-label", [], "desk"],
    ["a widget fence takes nothing", "game", [], null],
    ["the bare desk", "bare", [], "desk"],
  ])("%s", (_, id, dragged, expected) => {
    expect(dropTargetOf(document.getElementById(id), dragged)).toBe(expected);
  });

  it("is nothing where no element is found (outside the window)", () => {
    expect(dropTargetOf(null, [])).toBeNull();
  });
});
