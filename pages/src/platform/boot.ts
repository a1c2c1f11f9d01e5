// The window's identity: which window this page runs in and the bridge token.
// The native web view hands both over in a user script before any page script
// runs; a page opened from outside (a test browser) carries them once in its
// address, from which they are taken and removed.

export interface BootInfo {
  label: string;
  token: string;
}

interface BootWindow {
  __CORVASTEL__?: Partial<BootInfo>;
}

let cached: BootInfo | undefined;

function fromAddress(): Partial<BootInfo> {
  const url = new URL(window.location.href);
  const label = url.searchParams.get("label") ?? undefined;
  const token = url.searchParams.get("token") ?? undefined;
  if (label !== undefined || token !== undefined) {
    url.searchParams.delete("label");
    url.searchParams.delete("token");
    window.history.replaceState(window.history.state, "", url.pathname + url.search + url.hash);
  }
  return { label, token };
}

export function bootInfo(): BootInfo {
  if (cached) return cached;
  const injected = (window as unknown as BootWindow).__CORVASTEL__ ?? {};
  const address = fromAddress();
  cached = {
    label: injected.label ?? address.label ?? "",
    token: injected.token ?? address.token ?? "",
  };
  return cached;
}

/** Headers that every bridge request carries. */
export function bridgeHeaders(): Record<string, string> {
  const { label, token } = bootInfo();
  return { "X-Corvastel-Token": token, "X-Corvastel-Label": label };
}
