/**
 * A drop shadow drawn from a picture instead of blurred afresh. The engine
 * blurs a box shadow again on every repaint of any part of it: over an
 * animated canvas that is every frame. The picture is the shadow of a
 * rounded box, cut out where the box stands, as a box shadow is drawn.
 */

/** A drop shadow: offsets, blur radius (CSS px) and colour. */
export interface Shadow {
  x: number;
  y: number;
  blur: number;
  color: string;
}

/** The first shadow of a CSS box-shadow text such as "0 12px 40px rgba(0, 0, 0, 0.38)". */
export function parseShadow(text: string): Shadow | null {
  const match =
    /^\s*(-?[\d.]+)(?:px)?\s+(-?[\d.]+)(?:px)?\s+([\d.]+)(?:px)?\s+(#[0-9a-f]+|rgba?\([^)]*\))\s*$/i.exec(
      text,
    );
  if (!match) return null;
  return { x: Number(match[1]), y: Number(match[2]), blur: Number(match[3]), color: match[4]! };
}

/**
 * How far a shadow reaches outside its box on every side, in CSS px. A blur
 * radius b is a Gaussian of deviation b / 2, which fades below a 256th within
 * 1.5 b.
 */
export function shadowReach(shadow: Shadow): number {
  return Math.ceil(shadow.blur * 1.5) + Math.ceil(Math.max(Math.abs(shadow.x), Math.abs(shadow.y)));
}

/** A painted shadow: its image address and its size in CSS px. */
export interface ShadowPicture {
  address: string;
  width: number;
  height: number;
}

/**
 * The shadow of a w × h box with corner radius `radius` (CSS px), the box
 * standing `margin` px inside the picture's edges, at the window's pixel
 * ratio; null where the page has no canvas to draw it. The picture is whole
 * pixels: a box of a fractional size loses the last fraction of its blur's
 * tail, far below a 256th.
 */
export function paintShadowPicture(
  shadow: Shadow,
  dpr: number,
  box: { w: number; h: number; radius: number; margin: number },
): ShadowPicture | null {
  const { w, h, radius, margin } = box;
  if (typeof document === "undefined") return null;
  const canvas = document.createElement("canvas");
  canvas.width = Math.round((w + 2 * margin) * dpr);
  canvas.height = Math.round((h + 2 * margin) * dpr);
  const g = canvas.getContext?.("2d");
  if (!g || typeof g.roundRect !== "function") return null;
  g.scale(dpr, dpr);
  const path = (): void => {
    g.beginPath();
    g.roundRect(margin, margin, w, h, radius);
  };
  // The box itself is drawn far outside the picture, so only its shadow,
  // thrown back by the same distance, lands in it.
  const away = 4 * (h + 2 * margin);
  g.shadowColor = shadow.color;
  g.shadowBlur = shadow.blur;
  g.shadowOffsetX = shadow.x * dpr;
  g.shadowOffsetY = (shadow.y + away) * dpr;
  g.translate(0, -away);
  path();
  g.fillStyle = "#000";
  g.fill();
  g.translate(0, away);
  // A box shadow is never drawn under its box.
  g.shadowColor = "transparent";
  g.globalCompositeOperation = "destination-out";
  path();
  g.fill();
  try {
    const address = canvas.toDataURL("image/png");
    return { address, width: canvas.width / dpr, height: canvas.height / dpr };
  } catch {
    return null;
  }
}
