import { beforeEach, describe, expect, it, vi } from "vitest";
import { invoke } from "../platform";
import { hostApi } from "./hostApi";

vi.mock("../platform", () => ({ invoke: vi.fn() }));

const invokeMock = vi.mocked(invoke);

beforeEach(() => {
  invokeMock.mockReset();
  invokeMock.mockResolvedValue(null);
});

type Call = [name: string, run: () => Promise<unknown>, command: string, args: object];

describe("hostApi", () => {
  it.each<Call>([
    ["deskInfo", () => hostApi.deskInfo(), "desk_info", {}],
    ["osLocale", () => hostApi.osLocale(), "os_locale", {}],
    ["setTrayLocale", () => hostApi.setTrayLocale("en"), "set_tray_locale", { locale: "en" }],
    ["openSettings", () => hostApi.openSettings(), "open_settings", {}],
    ["windowsIconsHidden", () => hostApi.windowsIconsHidden(), "windows_icons_hidden", {}],
    ["deskBackdrop", () => hostApi.deskBackdrop(), "desk_backdrop", {}],
    ["deskCover", () => hostApi.deskCover(), "desk_cover", {}],
    ["setDeskOpaque", () => hostApi.setDeskOpaque(true), "set_desk_opaque", { opaque: true }],
    [
      "setWindowsIconsHidden",
      () => hostApi.setWindowsIconsHidden(true),
      "set_windows_icons_hidden",
      { hidden: true },
    ],
    ["docGet", () => hostApi.docGet("layout"), "doc_get", { name: "layout" }],
    [
      "docSet, broadcast by default",
      () => hostApi.docSet("settings", { a: 1 }),
      "doc_set",
      { name: "settings", value: { a: 1 }, broadcast: true },
    ],
    [
      "docSet without broadcast",
      () => hostApi.docSet("game-x", null, false),
      "doc_set",
      { name: "game-x", value: null, broadcast: false },
    ],
    ["folders", () => hostApi.folders(), "get_folders", {}],
    ["listDesktop", () => hostApi.listDesktop(), "list_desktop", {}],
    ["listFolder", () => hostApi.listFolder("/d"), "list_folder", { path: "/d" }],
    [
      "listFolder in a portal's root",
      () => hostApi.listFolder("/d/e", "/d"),
      "list_folder",
      { path: "/d/e", root: "/d" },
    ],
    ["watch", () => hostApi.watch(["/a", "/b"]), "watch_set", { paths: ["/a", "/b"] }],
    [
      "watch in a portal's root",
      () => hostApi.watch(["/d/e"], "/d"),
      "watch_set",
      { paths: ["/d/e"], root: "/d" },
    ],
    [
      "rename",
      () => hostApi.rename("/d/a.txt", "b.txt"),
      "rename_item",
      { path: "/d/a.txt", newName: "b.txt" },
    ],
    [
      "renameLauncher",
      () => hostApi.renameLauncher("/d/a.desktop", "Editor"),
      "rename_launcher",
      { path: "/d/a.desktop", name: "Editor" },
    ],
    [
      "move without exact names",
      () => hostApi.move(["/a"], "/d"),
      "move_items",
      { paths: ["/a"], destDir: "/d", partly: true },
    ],
    [
      "move with exact names",
      () => hostApi.move(["/a"], "/d", ["a"]),
      "move_items",
      { paths: ["/a"], destDir: "/d", exactName: ["a"], partly: true },
    ],
    ["trash", () => hostApi.trash(["/a"]), "trash_items", { paths: ["/a"], partly: true }],
    [
      "clipboardCopy",
      () => hostApi.clipboardCopy(["/a"], true),
      "clipboard_copy",
      { paths: ["/a"], cut: true },
    ],
    [
      "clipboardPaste",
      () => hostApi.clipboardPaste("/d", ["/a"]),
      "clipboard_paste",
      { destDir: "/d", paths: ["/a"] },
    ],
    ["clipboardFiles", () => hostApi.clipboardFiles(), "clipboard_files", {}],
    [
      "createFolder",
      () => hostApi.createFolder("/d", "New"),
      "create_folder",
      { dir: "/d", name: "New" },
    ],
    ["open without verb", () => hostApi.open("/a"), "open_item", { path: "/a" }],
    [
      "open with verb",
      () => hostApi.open("/a", "properties"),
      "open_item",
      { path: "/a", verb: "properties" },
    ],
    [
      "shellMenu with defaults",
      () => hostApi.shellMenu(["/a"], 10, 20),
      "shell_menu",
      { paths: ["/a"], x: 10, y: 20, extended: false },
    ],
    [
      "shellMenu with every argument",
      () => hostApi.shellMenu([], 1, 2, "/d", true),
      "shell_menu",
      { paths: [], x: 1, y: 2, backgroundOf: "/d", extended: true },
    ],
    ["system", () => hostApi.system(), "get_system", {}],
    ["cursorOverForeign", () => hostApi.cursorOverForeign(), "cursor_over_foreign", {}],
    [
      "startNativeDrag",
      () => hostApi.startNativeDrag(["/a"]),
      "start_native_drag",
      { paths: ["/a"] },
    ],
  ])("%s sends its command with the keys in order", async (_name, run, command, args) => {
    await run();
    expect(invokeMock).toHaveBeenCalledTimes(1);
    const [sentCommand, sentArgs] = invokeMock.mock.calls[0] ?? [];
    expect(sentCommand).toBe(command);
    expect(sentArgs).toEqual(args);
    // Absent optional arguments are not even present as undefined members.
    expect(Object.keys(sentArgs ?? {})).toEqual(Object.keys(args));
  });

  it("passes the host's answer through unchanged", async () => {
    const answer = { done: [{ from: "/a", to: "/d/a", copied: false }], error: null };
    invokeMock.mockResolvedValue(answer);
    await expect(hostApi.clipboardPaste("/d", ["/a"])).resolves.toBe(answer);
  });

  it("fails with the command's error text", async () => {
    invokeMock.mockRejectedValue("exists");
    await expect(hostApi.rename("/d/a", "b")).rejects.toBe("exists");
  });
});
