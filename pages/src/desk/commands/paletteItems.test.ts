import { beforeEach, describe, expect, it } from "vitest";
import { i18n } from "../../shared";
import { entry, groupFence } from "../../shared/testFixtures";
import { paletteItems } from "./paletteItems";

beforeEach(() => {
  i18n.locale = "en";
});

describe("paletteItems", () => {
  it("lists the desktop beside its group fences, then the portals shown here", () => {
    const a = entry({ path: "/d/A.txt", label: "A" });
    const b = entry({ path: "/d/b.txt", label: "b" });
    const inPortal = entry({ path: "/data/x.txt", label: "x" });
    const elsewhere = entry({ path: "/other/y.txt", label: "y" });
    const portal = groupFence("p", { kind: "portal", title: "Data" });
    const far = groupFence("q", { kind: "portal", title: "Far", monitor: 1 });
    const items = paletteItems(
      [a, b],
      [
        groupFence("g1", { title: "First", items: ["/d/A.txt"] }),
        // Named like a desktop file in other letter case: another file.
        groupFence("g2", { title: "Last", items: ["/d/a.txt", "/d/B.txt"] }),
        portal,
        far,
      ],
      [portal],
      {
        p: { dir: "/data", items: [inPortal], missing: false },
        q: { dir: "/other", items: [elsewhere], missing: false },
      },
    );
    expect(items.map((i) => [i.item.path, i.where])).toEqual([
      ["/d/A.txt", "First"],
      ["/d/b.txt", "Desktop"],
      ["/data/x.txt", "Data"],
    ]);
  });
});
