import { beforeEach, describe, expect, it, vi } from "vitest";
import { i18n, type FenceRecord, type LayoutDoc } from "../../shared";
import { entry, groupFence } from "../../shared/testFixtures";
import { createDesk } from "../desk";
import type { Desk } from "../state/deskOps";
import { sortAccess } from "./layoutSorting";
import { sortNewFiles } from "./newFileRules";
import { deskInfo, host, settle } from "../testing/testHost";
import { recordedNotices } from "../testing/testModel";

vi.mock("../../platform", async () => (await import("../testing/testHost")).platformMock);

const pictures = (): FenceRecord =>
  groupFence("pics", { rule: { cats: ["images"], pattern: "", catchAll: false } });

async function makeDesk(layout: Partial<LayoutDoc>, primary = true) {
  host.documents.set("layout", { version: 1, fences: [], loose: {}, hidden: false, ...layout });
  const desk: Desk = createDesk();
  desk.state.deskDescription = deskInfo({ primary });
  desk.state.knownFolders = host.folders;
  await settle();
  const notices = recordedNotices();
  const access = sortAccess(desk, notices);
  desk.ops.sortNewFiles = (items) => void sortNewFiles(access, items);
  return { desk, notices };
}

const held = (desk: Desk) => desk.state.layout.value.fences[0]!.items;

beforeEach(() => {
  host.reset();
  i18n.locale = "en";
});

describe("new desktop files and the rules", () => {
  const old = entry({ name: "old.png" });
  const placed = entry({ name: "placed.png" });
  const fresh = entry({ name: "fresh.png" });

  it("takes only files new since the last listing that have no stored place", async () => {
    const { desk, notices } = await makeDesk({
      fences: [pictures()],
      loose: { [placed.path]: { m: 0, x: 12, y: 120 } },
    });
    host.desktop = [old];
    await desk.ops.reloadDesktop();
    expect(held(desk)).toEqual([]);

    host.desktop = [old, placed, fresh];
    await desk.ops.reloadDesktop();
    expect(held(desk)).toEqual([fresh.path]);
    expect(desk.state.undoStack.map((e) => e.kind)).toEqual(["layout"]);
    expect(notices.texts).toEqual(["New files sorted by your rules: 1"]);
  });

  it.each([
    ["at the first listing", true, [[old, fresh]]],
    ["on a window that is not primary", false, [[old], [old, fresh]]],
  ])("takes nothing %s", async (_, primary, listings) => {
    const { desk, notices } = await makeDesk({ fences: [pictures()] }, primary);
    for (const listing of listings) {
      host.desktop = listing;
      await desk.ops.reloadDesktop();
    }
    expect(held(desk)).toEqual([]);
    expect(notices.texts).toEqual([]);
  });
});
