// Figures of the web page (tools/web-page.sh builds it) in headless
// Chromium, Debian's own:
//   - its size, and its module's, raw and deflated, by section;
//   - from open to ready for a calculation (the "ready" mark, taken when
//     the module is compiled and instantiated; the time from the start of
//     the navigation), in pairs of runs beside a page with the same
//     controls and picture and no module, whose script marks ready at
//     once; each run in a new tab, the order changed at every pair;
//   - one Calculate (a click on Calculate, to the labels written), for
//     7050 and for a field of 32,767 characters.
//   node bench/web_bench.mjs NPM_DIR CHROMIUM PAGE [PAIRS]
import crypto from "node:crypto";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { pathToFileURL } from "node:url";

const [npmDir, executablePath, pagePath, pairsText] = process.argv.slice(2);
const pairs = Number(pairsText || 60);
const puppeteer = createRequire(path.resolve(npmDir, "package.json"))("puppeteer-core");
const page = fs.readFileSync(pagePath, "utf8");
const median = (values) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

// Sizes.
const moduleText = page.match(/const moduleText = "([A-Za-z0-9+/=]*)"/)[1];
const deflated = Buffer.from(moduleText, "base64");
const module = zlib.inflateRawSync(deflated);
const sections = {};
const names = { 1: "type", 2: "import", 3: "function", 5: "memory", 6: "global", 7: "export", 10: "code", 11: "data", 0: "custom" };
for (let at = 8; at < module.length;) {
  const id = module[at++];
  let size = 0, shift = 0, byte;
  do { byte = module[at++]; size |= (byte & 0x7f) << shift; shift += 7; } while (byte & 0x80);
  const name = names[id] || `section ${id}`;
  sections[name] = (sections[name] || 0) + size;
  at += size;
}
console.log(`page: ${Buffer.byteLength(page)} bytes; module: ${module.length} bytes, deflated ${deflated.length}, ` +
  `in base64 ${moduleText.length}`);
console.log(`module by section: ${Object.entries(sections).map(([n, s]) => `${n} ${s}`).join(", ")}`);

// The same page without its module: its script does all the rest (reads
// the separator, binds the controls) and marks ready once the controls
// are there; and a page with no script at all, which marks ready when
// its text is read (DOMContentLoaded).
function withScript(text) {
  const hash = "'sha256-" + crypto.createHash("sha256").update(text).digest("base64") + "'";
  return page.replace(/<script>[\s\S]*?<\/script>/, () => `<script>${text}</script>`)
    .replace(/script-src 'sha256-[^']*'/, `script-src ${hash}`);
}
const script = page.match(/<script>([\s\S]*?)<\/script>/)[1];
const withoutModule = script.replace(moduleText, "").replace("const loaded = loadModule();", "const loaded = Promise.resolve();");
if (withoutModule === script.replace(moduleText, "")) throw new Error("the page's script has no loadModule() to leave out");
const folder = fs.mkdtempSync(path.join(os.tmpdir(), "web-bench-"));
const barePath = path.join(folder, "bare.html");
fs.writeFileSync(barePath, withScript(withoutModule));
const emptyPath = path.join(folder, "empty.html");
fs.writeFileSync(emptyPath, withScript('document.addEventListener("DOMContentLoaded", () => ' +
  '{ performance.mark("ready"); document.documentElement.dataset.ready = ""; });'));

const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--disable-default-apps", "--disable-extensions", "--no-first-run", "--disable-gpu", "--lang=ru-RU", "--accept-lang=ru-RU"];
if (process.geteuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ browser: "chrome", executablePath, headless: true, args });
try {
  async function ready(file) {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 276, height: 408 });
    await tab.goto(pathToFileURL(file).href);
    await tab.waitForSelector("html[data-ready]");
    const time = await tab.evaluate(() => performance.getEntriesByName("ready")[0].startTime);
    await tab.close();
    return time;
  }
  // Warm-up: the first tab of a browser pays for its own start.
  for (const file of [pagePath, barePath, emptyPath]) await ready(file);
  // In turn, the order rotated at every round.
  const files = [pagePath, barePath, emptyPath];
  const times = files.map(() => []);
  const ratios = [[], []];
  for (let i = 0; i < pairs; ++i) {
    const round = [];
    for (let k = 0; k < files.length; ++k) {
      const which = (i + k) % files.length;
      round[which] = await ready(files[which]);
    }
    round.forEach((t, k) => times[k].push(t));
    ratios[0].push(round[0] / round[1]);
    ratios[1].push(round[0] / round[2]);
  }
  const [page_, bare_, empty_] = times.map(median);
  console.log(`open to ready, ${pairs} rounds: the page ${page_.toFixed(1)} ms; the same without its module ` +
    `${bare_.toFixed(1)} ms (ratio of medians ${(page_ / bare_).toFixed(3)}, median of the rounds' ratios ` +
    `${median(ratios[0]).toFixed(3)}); with no script at all ${empty_.toFixed(1)} ms (ratio of medians ` +
    `${(page_ / empty_).toFixed(3)}, of the rounds' ${median(ratios[1]).toFixed(3)})`);

  const tab = await browser.newPage();
  await tab.goto(pathToFileURL(pagePath).href);
  await tab.waitForSelector("html[data-ready]");
  for (const [what, text] of [["7050", "7050"], ["32,767 characters", "7050," + "0".repeat(32762)]]) {
    const times = await tab.evaluate((t) => {
      const field = document.getElementById("Edit1");
      field.value = t;
      const out = [];
      for (let i = 0; i < 200; ++i) {
        document.getElementById("Label3").textContent = "";
        const start = performance.now();
        document.getElementById("Button1").click();
        if (document.getElementById("Label3").textContent === "") throw new Error("no result");
        out.push(performance.now() - start);
      }
      return out;
    }, text);
    console.log(`one Calculate, ${what}: median ${median(times).toFixed(3)} ms, ` +
      `slowest ${Math.max(...times).toFixed(3)} ms of 200`);
  }
} finally {
  await browser.close();
  fs.rmSync(folder, { recursive: true, force: true });
}
