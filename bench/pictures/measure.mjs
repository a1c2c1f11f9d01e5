// What pictures cost the host's icons (the end-to-end build on a display):
// an SVG drawn by the child process that draws pictures apart, the icon of a
// text file asked for behind three SVG files whose filters would take
// seconds, and the host's peak memory after an SVG document of 44 MB.
// Targets: a drawn SVG in under 100 ms; the text file's icon in under
// 100 ms whatever is queued before it; the host under 300 MB at its peak.
//
//   xvfb-run -a node bench/pictures/measure.mjs
// PICTURES_EXE picks another end-to-end build (its picture helper,
// corvastel-picture, beside it).
import {
  mkdtempSync,
  openSync,
  readFileSync,
  rmSync,
  writeFileSync,
  writeSync,
  closeSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startHost } from "../../tests/e2e/support/host.mjs";
import { command, getBytes } from "../../tests/e2e/support/http.mjs";

const ROUNDS = 20;

const host = await startHost({ exe: process.env.PICTURES_EXE });
const root = mkdtempSync(join(tmpdir(), "corvastel-bench-pictures-"));
try {
  const drawing = (i) => join(root, `drawing-${i}.svg`);
  for (let i = 0; i < ROUNDS; i++)
    writeFileSync(
      drawing(i),
      `<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">` +
        `<rect width="100" height="50" fill="#c00"/><circle cx="${i}" cy="25" r="20"/></svg>`,
    );
  const slow = [1, 2, 3].map((i) => join(root, `slow-${i}.svg`));
  for (const path of slow)
    writeFileSync(
      path,
      `<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="4000">` +
        `<filter id="f"><feTurbulence baseFrequency="0.02" numOctaves="100000"/></filter>` +
        `<rect width="4000" height="4000" filter="url(#f)"/></svg>`,
    );
  const huge = join(root, "huge.svg");
  const fd = openSync(huge, "w");
  writeSync(
    fd,
    `<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">\n`,
  );
  const block =
    `<rect x="1" y="2" width="3" height="4" fill="#123456"/>\n`.repeat(1000);
  for (let i = 0; i < Math.ceil((44 << 20) / block.length); i++)
    writeSync(fd, block);
  writeSync(fd, "</svg>\n");
  closeSync(fd);
  const text = join(root, "a.txt");
  writeFileSync(text, "a");
  await command(host, "list_folder", { path: root });

  const icon = async (path) => {
    const start = performance.now();
    const answer = await getBytes(
      host,
      `/cvicon/?p=${encodeURIComponent(path)}&s=48&v=1`,
    );
    if (answer.status !== 200) throw new Error(`${path}: ${answer.status}`);
    return performance.now() - start;
  };
  const drawn = [];
  for (let i = 0; i < ROUNDS; i++) drawn.push(await icon(drawing(i)));
  drawn.sort((a, b) => a - b);
  console.log(
    `an SVG drawn apart: median ${drawn[ROUNDS >> 1].toFixed(1)} ms, slowest ${drawn.at(-1).toFixed(1)} ms`,
  );

  const pending = [...slow, huge].map((path) => icon(path));
  console.log(
    `a.txt behind three slow SVGs and a huge one: ${(await icon(text)).toFixed(1)} ms`,
  );
  const pictures = await Promise.all(pending);
  console.log(
    `the slow and huge SVGs (their type's icon): ${pictures.map((t) => t.toFixed(0)).join(", ")} ms`,
  );
  const status = readFileSync(`/proc/${host.child.pid}/status`, "utf8");
  console.log(
    `host peak memory: ${(Number(/VmHWM:\s+(\d+)/.exec(status)[1]) / 1024).toFixed(0)} MB`,
  );
} finally {
  await host.stop();
  rmSync(root, { recursive: true, force: true });
}
