// Test-only: a 2D context for pages without one (happy-dom) that takes every call and
// draws nothing, and notes which canvases were copied onto which.

/** For each canvas, the canvases drawn onto it with drawImage, in order. */
export const copiedOnto = new WeakMap<HTMLCanvasElement, CanvasImageSource[]>();

function fakeContext(canvas: HTMLCanvasElement): CanvasRenderingContext2D {
  const gradient = { addColorStop() {} };
  const values: Record<string | symbol, unknown> = { canvas };
  const calls: Record<string, (...args: unknown[]) => unknown> = {
    createLinearGradient: () => gradient,
    createRadialGradient: () => gradient,
    createPattern: () => null,
    measureText: () => ({ width: 0 }),
    getTransform: () => new DOMMatrix(),
    getImageData: (_x, _y, w, h) => ({
      width: w,
      height: h,
      data: new Uint8ClampedArray(4 * Number(w) * Number(h)),
    }),
    drawImage: (source) => {
      const list = copiedOnto.get(canvas) ?? [];
      list.push(source as CanvasImageSource);
      copiedOnto.set(canvas, list);
    },
  };
  return new Proxy(values, {
    get: (target, key) =>
      key in target ? target[key] : (calls[key as string] ?? (() => undefined)),
    set: (target, key, value) => {
      target[key] = value;
      return true;
    },
  }) as unknown as CanvasRenderingContext2D;
}

/** A path that takes every call and holds nothing. */
class InertPath {
  constructor() {
    return new Proxy(this, { get: () => () => undefined });
  }
}

/** Gives every canvas of the page the fake context, one per canvas, and paths where there are none. */
export function installFakeCanvas(): void {
  globalThis.Path2D ??= InertPath as unknown as typeof Path2D;
  const made = new WeakMap<HTMLCanvasElement, CanvasRenderingContext2D>();
  HTMLCanvasElement.prototype.getContext = function (this: HTMLCanvasElement) {
    let ctx = made.get(this);
    if (!ctx) made.set(this, (ctx = fakeContext(this)));
    return ctx;
  } as unknown as typeof HTMLCanvasElement.prototype.getContext;
}
