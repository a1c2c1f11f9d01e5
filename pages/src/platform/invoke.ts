import { bridgeHeaders } from "./boot";

/** Arguments of a host command: one JSON object; unset members are left out. */
export type CommandArgs = Record<string, unknown>;

async function readError(response: Response): Promise<string> {
  const text = await response.text();
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === "string" ? value : text;
  } catch {
    return text || `${response.status} ${response.statusText}`;
  }
}

async function post<T>(path: string, args: CommandArgs): Promise<T> {
  const response = await fetch(path, {
    method: "POST",
    headers: { ...bridgeHeaders(), "Content-Type": "application/json" },
    // JSON.stringify drops undefined members, so the host sees them as absent.
    body: JSON.stringify(args),
  });
  if (!response.ok) throw await readError(response);
  return (await response.json()) as T;
}

/**
 * Calls a host command. Resolves with its JSON result; rejects with the
 * command's error text (a string), which callers match by substring.
 */
export function invoke<T>(command: string, args: CommandArgs = {}): Promise<T> {
  return post<T>(`/ipc/${encodeURIComponent(command)}`, args);
}

/** Calls one of the framework's own operations, which the host checks against the grant. */
export function invokeOperation<T>(
  set: string,
  operation: string,
  args: CommandArgs = {},
): Promise<T> {
  return post<T>(`/op/${encodeURIComponent(set)}/${encodeURIComponent(operation)}`, args);
}
