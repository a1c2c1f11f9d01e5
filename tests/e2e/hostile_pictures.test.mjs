// Pictures that cost more than any icon is worth: tiny SVG files whose
// filters take seconds to draw, and SVG documents that take gigabytes to
// read. They are drawn (or not) outside the host, within limits, and never
// hold up the icons of other files: those answer first. A picture that
// cannot be drawn within the limits shows its type's icon, and the host's
// own memory stays small.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import {
  mkdtempSync,
  readFileSync,
  writeFileSync,
  rmSync,
  openSync,
  writeSync,
  closeSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startHost } from "./support/host.mjs";
import { command, getBytes } from "./support/http.mjs";
import { pngHeader, solidPng } from "./support/png.mjs";

let host;
let root;
before(async () => {
  host = await startHost();
  root = mkdtempSync(join(tmpdir(), "corvastel-e2e-pictures-"));
});
after(async () => {
  await host?.stop();
  rmSync(root, { recursive: true, force: true });
});

// A few hundred bytes whose filter takes seconds at any size.
const turbulence = (octaves) =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="4000">` +
  `<filter id="f" x="0" y="0" width="1" height="1">` +
  `<feTurbulence baseFrequency="0.02" numOctaves="${octaves}"/></filter>` +
  `<rect width="4000" height="4000" filter="url(#f)"/></svg>`;

// An SVG document of about `megabytes` MB: a great many small shapes.
function writeHugeSvg(path, megabytes) {
  const fd = openSync(path, "w");
  writeSync(
    fd,
    `<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">\n`,
  );
  const shape = `<rect x="1" y="2" width="3" height="4" fill="#123456" stroke="#654321"/>\n`;
  const block = shape.repeat(1000);
  const blocks = Math.ceil((megabytes * 1024 * 1024) / block.length);
  for (let i = 0; i < blocks; i++) writeSync(fd, block);
  writeSync(fd, `</svg>\n`);
  closeSync(fd);
}

// The answer to an icon address, and when it came (ms after `start`).
async function icon(path, start, extra = "") {
  const answer = await getBytes(
    host,
    `/cvicon/?p=${encodeURIComponent(path)}&s=48&v=1${extra}`,
  );
  return { path, ...answer, at: performance.now() - start };
}

function peakMemoryMiB(pid) {
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  return Number(/VmHWM:\s+(\d+) kB/.exec(status)[1]) / 1024;
}

test("slow and huge pictures never hold up other icons and show their type's icon", async () => {
  const slow = ["one.svg", "two.svg", "three.svg"].map((name) =>
    join(root, name),
  );
  for (const path of slow) writeFileSync(path, turbulence(100000));
  const huge = join(root, "huge.svg");
  writeHugeSvg(huge, 44);
  const large = join(root, "large.svg");
  writeHugeSvg(large, 12);
  const text = join(root, "a.txt");
  writeFileSync(text, "a");
  const photo = join(root, "photo.png");
  writeFileSync(photo, solidPng(40, 20, [0, 128, 0]));
  const drawing = join(root, "drawing.svg");
  writeFileSync(
    drawing,
    `<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">` +
      `<rect width="100" height="50" fill="#c00"/></svg>`,
  );
  const listed = await command(host, "list_folder", { path: root });
  assert.equal(listed.status, 200);

  const start = performance.now();
  const pictures = [...slow, huge, large].map((path) => icon(path, start));
  // Asked for after every picture, answered before any of them.
  const plain = await icon(text, start);
  const answers = await Promise.all(pictures);
  assert.equal(plain.status, 200);
  for (const answer of answers.slice(0, slow.length))
    assert.ok(
      plain.at < answer.at,
      `a.txt (${plain.at} ms) answered before ${answer.path} (${answer.at} ms)`,
    );

  // Each picture shows what its type shows.
  for (const answer of answers) {
    assert.equal(answer.status, 200, answer.path);
    const typeIcon = await icon(answer.path, start, "&i=1");
    assert.ok(
      answer.body.equals(typeIcon.body),
      `${answer.path} shows its type's icon`,
    );
  }
  // Ordinary pictures are still their own thumbnails, an SVG one among them.
  for (const [path, width, height] of [
    [photo, 40, 20],
    [drawing, 48, 24],
  ]) {
    const thumbnail = await icon(path, start);
    assert.equal(thumbnail.status, 200, path);
    assert.deepEqual(pngHeader(thumbnail.body), {
      width,
      height,
      bitDepth: 8,
      colourType: 6,
    });
  }

  const peak = peakMemoryMiB(host.child.pid);
  assert.ok(peak < 1024, `the host took at most ${peak} MiB`);
});
