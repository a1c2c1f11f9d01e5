// The low-resolution picture's size and the places in it.

export const VIRTUAL_HEIGHT = 68;

export interface SceneLayout {
  scale: number;
  vw: number;
  vh: number;
  groundY: number;
  heroX: number;
  monX: number;
}

/** The canvas's pixel size for a layout size and device pixel ratio. */
export function canvasPixels(width: number, height: number, dpr: number) {
  const ratio = Number.isFinite(dpr) && dpr > 0 ? dpr : 1;
  return {
    width: Math.max(1, Math.round(width * ratio)),
    height: Math.max(1, Math.round(height * ratio)),
  };
}

/** The largest whole scale at which the picture is at least the virtual height. */
export function sceneLayout(pixelWidth: number, pixelHeight: number): SceneLayout {
  const scale = Math.max(1, Math.floor(pixelHeight / VIRTUAL_HEIGHT));
  const vw = Math.ceil(pixelWidth / scale);
  const vh = Math.ceil(pixelHeight / scale);
  const heroX = Math.max(4, Math.floor(0.32 * vw) - 8);
  return { scale, vw, vh, groundY: vh - 12, heroX, monX: heroX + 24 };
}
