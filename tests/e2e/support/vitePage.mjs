// Serves a page of the pages project with Vite's dev server, for browser tests
// of a component on a page of its own.
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { ROOT } from "./host.mjs";

const PAGES = join(ROOT, "pages");

const load = (path) =>
  import(pathToFileURL(join(PAGES, "node_modules", path)).href);

/** Starts a dev server over pages/ on a free loopback port; returns its origin and a close function. */
export async function startPageServer() {
  const { createServer } = await load("vite/dist/node/index.js");
  const { default: vue } = await load("@vitejs/plugin-vue/dist/index.mjs");
  const server = await createServer({
    root: PAGES,
    configFile: false,
    plugins: [vue()],
    logLevel: "error",
    clearScreen: false,
    server: {
      host: "127.0.0.1",
      port: 0,
      strictPort: false,
      hmr: false,
      watch: null,
    },
    optimizeDeps: { include: ["vue"] },
  });
  await server.listen();
  const address = server.httpServer.address();
  return {
    origin: `http://127.0.0.1:${address.port}`,
    close: () => server.close(),
  };
}
