// The pages project and its own Vite: the benchmarks stand outside the pages
// project, so Vite is loaded from the project's node_modules.
import { fileURLToPath, pathToFileURL } from "node:url";

/** The pages project's folder. */
export const PAGES = fileURLToPath(new URL("../../pages", import.meta.url));

/** The pages project's Vite module. */
export const loadVite = () =>
  import(pathToFileURL(`${PAGES}/node_modules/vite/dist/node/index.js`).href);
