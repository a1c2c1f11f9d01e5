import { bootInfo } from "./boot";
import { invokeOperation } from "./invoke";

/** The label of the window that shows this page. */
export function currentLabel(): string {
  return bootInfo().label;
}

/** The application's version, from the host's built-in configuration. */
export function getVersion(): Promise<string> {
  return invokeOperation<string>("app", "version");
}

/** The folder where the host keeps the application's documents, as the host found it. */
export function appDataDir(): Promise<string> {
  return invokeOperation<string>("path", "resolve_directory", { directory: "appData" });
}
