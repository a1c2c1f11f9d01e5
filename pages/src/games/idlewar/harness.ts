// Test-only page: draws the idle war's scenes for the renderer's browser
// tests and mounts the view with properties a test controls.
import { IdleWarGame } from "./game";
import { makeItem } from "./items";
import { IdleWarRenderer, type NoticeKind } from "./renderer/IdleWarRenderer";
import { newIdleWarSave, type IdleWarSave } from "./save";
import { mountView } from "./harnessView";

interface SceneSpec {
  zone: number;
  /** -1 for the boss */
  kind: number;
  phase: number;
  width: number;
  height: number;
  dpr?: number;
  reducedMotion?: boolean;
  locale?: "sv" | "en";
  /** Seconds of play before the picture is taken. */
  play?: number;
  save?: Partial<IdleWarSave>;
}

const stage = document.getElementById("stage")!;

function sceneGame(spec: SceneSpec) {
  const wave = spec.zone * 10 + (spec.kind === -1 ? 10 : 3);
  const g = new IdleWarGame({
    ...newIdleWarSave(7, Date.now()),
    wave,
    maxWave: wave,
    phase: spec.phase,
    mKind: spec.kind,
    mHp: 60,
    mMaxHp: 100,
    mAtkT: 1,
    heroAtkT: 1,
    bossT: 20,
    hp: 35,
    ...spec.save,
  });
  return g;
}

/** Draws one scene onto a canvas on the page, after some play, and reports notices. */
function scene(spec: SceneSpec) {
  stage.replaceChildren();
  stage.style.width = `${spec.width}px`;
  stage.style.height = `${spec.height}px`;
  const canvas = document.createElement("canvas");
  stage.append(canvas);
  const r = new IdleWarRenderer(canvas);
  r.reducedMotion = spec.reducedMotion ?? false;
  r.locale = spec.locale ?? "en";
  const notices: [NoticeKind, number | undefined][] = [];
  r.notify = (kind, value) => notices.push([kind, value]);
  const g = sceneGame(spec);
  g.ev = r;
  r.resize(spec.width, spec.height, spec.dpr ?? 1);
  r.draw(g, 0.016);
  for (let t = 0; t < (spec.play ?? 0); t += 0.05) {
    g.tick(0.05);
    r.draw(g, 0.05);
  }
  return { layout: r.layout, canvas: [canvas.width, canvas.height], notices, worldX: r.worldX };
}

/** Draws every zone with every monster and its boss, walking, fighting and fallen, firing every event. */
function drawEverything(): string[] {
  const problems: string[] = [];
  const canvas = document.createElement("canvas");
  const r = new IdleWarRenderer(canvas);
  r.resize(420, 206, 2);
  for (let zone = 0; zone < 5; zone++) {
    for (const kind of [-1, 0, 1, 2]) {
      for (const phase of [0, 1, 2]) {
        try {
          const g = sceneGame({ zone, kind, phase, width: 420, height: 206 });
          g.ev = r;
          r.draw(g, 0.016);
          r.heroHit(12.5, true, true);
          r.heroHit(Infinity, false, false);
          r.monsterHit(3, true);
          r.kill(kind === -1, 1.5e6);
          r.spawn();
          r.heroDeath();
          r.bossFail();
          r.levelUp(3);
          r.drop(makeItem({ id: 1, slot: 0, base: 0, rarity: 2, wave: 1, dmg: 1 }));
          r.skill(1);
          r.skill(2);
          r.waveClear(g.s.wave);
          for (let i = 0; i < 20; i++) r.draw(g, 0.05);
        } catch (error) {
          problems.push(`zone ${zone} kind ${kind} phase ${phase}: ${String(error)}`);
        }
      }
    }
  }
  return problems;
}

/** Whether a renderer can be made on a canvas with no 2D context. */
function withoutContext(): string {
  const canvas = document.createElement("canvas");
  canvas.getContext("webgl2");
  try {
    new IdleWarRenderer(canvas);
    return "made";
  } catch (error) {
    return (error as Error).message;
  }
}

/** Whether the canvas shows exactly the small picture scaled up by its whole number. */
function showsPicture(r: IdleWarRenderer, canvas: HTMLCanvasElement): boolean {
  const { vw, vh, scale } = r.layout;
  const expected = document.createElement("canvas");
  expected.width = canvas.width;
  expected.height = canvas.height;
  const ctx = expected.getContext("2d")!;
  ctx.imageSmoothingEnabled = false;
  ctx.drawImage(r.lo, 0, 0, vw * scale, vh * scale);
  const want = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
  const got = canvas.getContext("2d")!.getImageData(0, 0, canvas.width, canvas.height).data;
  return want.every((value, i) => value === got[i]);
}

/**
 * Plays a fight through sizes (fence, enlarged, fence, a sharper screen) and a won boss
 * fight's white flash; gives the frames, as "size:frame", whose canvas did not show
 * the picture (frames under the flash are not looked at).
 */
function shownThroughChanges(): string[] {
  const canvas = document.createElement("canvas");
  stage.replaceChildren(canvas);
  const r = new IdleWarRenderer(canvas);
  const g = sceneGame({ zone: 1, kind: -1, phase: 1, width: 420, height: 206 });
  g.ev = r;
  const wrong: string[] = [];
  const sizes: [number, number, number][] = [
    [420, 206, 1],
    [1100, 720, 1],
    [420, 206, 1],
    [420, 206, 2],
  ];
  for (const [n, [width, height, dpr]] of sizes.entries()) {
    r.resize(width, height, dpr);
    for (let frame = 0; frame < 24; frame++) {
      if (frame === 8) r.kill(true, 100);
      g.tick(0.05);
      r.draw(g, 0.05);
      const flashing = frame >= 8 && frame < 16;
      if (!flashing && !showsPicture(r, canvas)) wrong.push(`${n}:${frame}`);
    }
  }
  return wrong;
}

declare global {
  interface Window {
    idleWarTest: Record<string, unknown>;
  }
}

/** The zone notices of clearing each of the waves. */
function zoneNotices(waves: number[]) {
  const r = new IdleWarRenderer(document.createElement("canvas"));
  const notices: (number | undefined)[][] = [];
  for (const wave of waves) {
    const got: (number | undefined)[] = [];
    r.notify = (kind, value) => kind === "zone" && got.push(value);
    r.waveClear(wave);
    notices.push(got);
  }
  return notices;
}

window.idleWarTest = {
  scene,
  drawEverything,
  withoutContext,
  zoneNotices,
  mountView,
  shownThroughChanges,
};
document.body.dataset.ready = "1";
