import { defineConfig } from "vitest/config";
import vue from "@vitejs/plugin-vue";
import { fileURLToPath } from "node:url";

// The page build lands in the repository's build/ folder, from which the host
// embeds every file at compile time.
export default defineConfig({
  plugins: [vue()],
  base: "/",
  build: {
    outDir: fileURLToPath(new URL("../build", import.meta.url)),
    emptyOutDir: true,
    assetsDir: "_app/immutable",
    sourcemap: false,
  },
  test: {
    include: ["src/**/*.test.ts"],
    environment: "node",
    // A frame with no address gets the empty document it has in a browser
    // (the palette's field lives in one).
    environmentOptions: { happyDOM: { settings: { enableIframePageLoading: true } } },
  },
});
