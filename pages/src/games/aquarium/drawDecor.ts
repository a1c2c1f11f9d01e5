// Decor, drawn into the cached background at its base point (x, y).
type Ctx = CanvasRenderingContext2D;
type DecorDrawer = (ctx: Ctx, x: number, y: number) => void;

function stone(ctx: Ctx, x: number, y: number, w: number, h: number, colour: string): void {
  const g = ctx.createRadialGradient(x - w * 0.2, y - h * 0.3, 1, x, y, Math.max(w, h) * 0.7);
  g.addColorStop(0, "#b8c0c8");
  g.addColorStop(0.45, colour);
  g.addColorStop(1, "#4a525b");
  ctx.beginPath();
  ctx.ellipse(x, y, w * 0.6, h * 0.6, 0, 0, Math.PI * 2);
  ctx.fillStyle = g;
  ctx.fill();
}

function rock(ctx: Ctx, x: number, y: number): void {
  stone(ctx, x - 28, y - 18, 34, 24, "#7c8590");
  stone(ctx, x + 14, y - 26, 40, 32, "#8e97a1");
  stone(ctx, x + 40, y - 12, 24, 15, "#6f7882");
}

function driftwood(ctx: Ctx, x: number, y: number): void {
  ctx.lineCap = "round";
  ctx.strokeStyle = "#5b3f2a";
  ctx.lineWidth = 14;
  ctx.beginPath();
  ctx.moveTo(x - 80, y - 6);
  ctx.quadraticCurveTo(x - 10, y - 14, x + 70, y - 70);
  ctx.stroke();
  ctx.lineWidth = 7;
  ctx.beginPath();
  ctx.moveTo(x - 20, y - 18);
  ctx.quadraticCurveTo(x - 26, y - 50, x - 10, y - 72);
  ctx.moveTo(x + 30, y - 42);
  ctx.quadraticCurveTo(x + 50, y - 40, x + 74, y - 30);
  ctx.stroke();
  ctx.strokeStyle = "rgba(255,220,170,0.25)";
  ctx.lineWidth = 3;
  ctx.beginPath();
  ctx.moveTo(x - 70, y - 11);
  ctx.quadraticCurveTo(x - 10, y - 19, x + 64, y - 70);
  ctx.stroke();
}

function chest(ctx: Ctx, x: number, y: number): void {
  const left = x - 37;
  const top = y - 44;
  const glow = ctx.createRadialGradient(x, top, 2, x, top, 60);
  glow.addColorStop(0, "rgba(255,214,120,0.55)");
  glow.addColorStop(1, "rgba(255,214,120,0)");
  ctx.fillStyle = glow;
  ctx.fillRect(x - 60, top - 60, 120, 100);
  ctx.save();
  ctx.translate(left + 4, top);
  ctx.rotate(-0.42);
  ctx.fillStyle = "#7a4b27";
  ctx.fillRect(0, -18, 74, 18);
  ctx.fillStyle = "#d9b04a";
  ctx.fillRect(10, -18, 6, 18);
  ctx.fillRect(58, -18, 6, 18);
  ctx.restore();
  ctx.fillStyle = "#ffe9a0";
  for (const [cx, cy] of [
    [-20, -2],
    [-8, -5],
    [4, -3],
    [16, -6],
    [26, -2],
  ] as const) {
    ctx.beginPath();
    ctx.ellipse(x + cx, top + cy, 6, 3, 0, 0, Math.PI * 2);
    ctx.fill();
  }
  const wood = ctx.createLinearGradient(0, top, 0, y);
  wood.addColorStop(0, "#9a6436");
  wood.addColorStop(1, "#5c3a1e");
  ctx.fillStyle = wood;
  ctx.fillRect(left, top, 74, 44);
  ctx.fillStyle = "#d9b04a";
  ctx.fillRect(left + 10, top, 6, 44);
  ctx.fillRect(left + 58, top, 6, 44);
  ctx.fillRect(x - 5, top + 8, 10, 12);
}

function coralBranch(
  ctx: Ctx,
  x: number,
  y: number,
  angle: number,
  length: number,
  width: number,
  depth: number,
) {
  const ex = x + Math.sin(angle) * length;
  const ey = y - Math.cos(angle) * length;
  ctx.strokeStyle = depth > 1 ? "#e5737a" : "#f19aa0";
  ctx.lineWidth = width;
  ctx.beginPath();
  ctx.moveTo(x, y);
  ctx.lineTo(ex, ey);
  ctx.stroke();
  if (depth === 0) {
    ctx.fillStyle = "#ffd0d0";
    ctx.beginPath();
    ctx.arc(ex, ey, Math.max(2, width * 0.8), 0, Math.PI * 2);
    ctx.fill();
    return;
  }
  coralBranch(ctx, ex, ey, angle - 0.45, length * 0.72, width * 0.72, depth - 1);
  coralBranch(ctx, ex, ey, angle + 0.4, length * 0.7, width * 0.72, depth - 1);
}

function coral(ctx: Ctx, x: number, y: number): void {
  ctx.lineCap = "round";
  coralBranch(ctx, x, y, -0.25, 42, 11, 3);
  coralBranch(ctx, x + 16, y, 0.35, 34, 9, 2);
}

function amphora(ctx: Ctx, x: number, y: number): void {
  ctx.save();
  ctx.translate(x, y - 20);
  ctx.rotate(-0.25);
  const g = ctx.createRadialGradient(-12, -10, 2, 0, 0, 46);
  g.addColorStop(0, "#d98a56");
  g.addColorStop(1, "#8a4a26");
  ctx.fillStyle = g;
  ctx.beginPath();
  ctx.ellipse(0, 0, 44, 24, 0, 0, Math.PI * 2);
  ctx.fill();
  ctx.fillRect(38, -9, 22, 18);
  ctx.beginPath();
  ctx.ellipse(60, 0, 5, 10, 0, 0, Math.PI * 2);
  ctx.fillStyle = "#3a1e10";
  ctx.fill();
  ctx.restore();
}

function castle(ctx: Ctx, x: number, y: number): void {
  const towers: [number, number, number][] = [
    [x - 48, 34, 110],
    [x + 50, 34, 96],
    [x, 56, 140],
  ];
  for (const [cx, w, h] of towers) {
    ctx.fillStyle = "#a9a39a";
    ctx.fillRect(cx - w / 2, y - h, w, h);
    const merlon = w / 5;
    for (let i = 0; i < 3; i++) ctx.fillRect(cx - w / 2 + i * 2 * merlon, y - h - 8, merlon, 8);
    ctx.fillStyle = "#6e695f";
    ctx.fillRect(cx - 4, y - h + 18, 8, 14);
  }
  ctx.fillStyle = "#a9a39a";
  ctx.fillRect(x - 60, y - 70, 120, 70);
  ctx.fillStyle = "rgba(0,0,0,0.12)";
  ctx.fillRect(x - 60, y - 70, 120, 4);
  ctx.fillStyle = "#2a2520";
  ctx.beginPath();
  ctx.moveTo(x - 13, y);
  ctx.lineTo(x - 13, y - 26);
  ctx.arc(x, y - 26, 13, Math.PI, 0);
  ctx.lineTo(x + 13, y);
  ctx.closePath();
  ctx.fill();
}

export const DECOR_DRAWERS: Record<string, DecorDrawer> = {
  rock,
  driftwood,
  chest,
  coral,
  amphora,
  castle,
};
