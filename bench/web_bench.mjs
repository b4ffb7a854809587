// Figures of the web page (tools/web-page.sh builds it) in headless
// Chromium, Debian's own:
//   - its size, and its module's, raw and gzipped, by section;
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
const puppeteer = createRequire(path.join(npmDir, "package.json"))("puppeteer-core");
const page = fs.readFileSync(pagePath, "utf8");
const median = (values) => { const s = [...values].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

// Sizes.
const moduleText = page.match(/const moduleText = "([A-Za-z0-9+/=]*)"/)[1];
const gzipped = Buffer.from(moduleText, "base64");
const module = zlib.gunzipSync(gzipped);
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
console.log(`page: ${Buffer.byteLength(page)} bytes; module: ${module.length} bytes, gzipped ${gzipped.length}, ` +
  `in base64 ${moduleText.length}`);
console.log(`module by section: ${Object.entries(sections).map(([n, s]) => `${n} ${s}`).join(", ")}`);

// The page without its module: its script replaced by one that marks
// ready, the policy's hash with it.
const bareScript = 'performance.mark("ready"); document.documentElement.dataset.ready = "";';
const hash = "'sha256-" + crypto.createHash("sha256").update(bareScript).digest("base64") + "'";
const bare = page.replace(/<script>[\s\S]*<\/script>/, `<script>${bareScript}</script>`)
  .replace(/script-src 'sha256-[^']*'/, `script-src ${hash}`);
const folder = fs.mkdtempSync(path.join(os.tmpdir(), "web-bench-"));
const barePath = path.join(folder, "bare.html");
fs.writeFileSync(barePath, bare);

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
  await ready(pagePath);
  await ready(barePath);
  const withModule = [], without = [], ratios = [];
  for (let i = 0; i < pairs; ++i) {
    let pageTime, bareTime;
    if (i % 2 === 0) {
      pageTime = await ready(pagePath);
      bareTime = await ready(barePath);
    } else {
      bareTime = await ready(barePath);
      pageTime = await ready(pagePath);
    }
    withModule.push(pageTime);
    without.push(bareTime);
    ratios.push(pageTime / bareTime);
  }
  console.log(`open to ready, ${pairs} pairs: the page ${median(withModule).toFixed(1)} ms, ` +
    `without its module ${median(without).toFixed(1)} ms; ratio of medians ` +
    `${(median(withModule) / median(without)).toFixed(3)}, median of the pairs' ratios ${median(ratios).toFixed(3)}`);

  const tab = await browser.newPage();
  await tab.goto(pathToFileURL(pagePath).href);
  await tab.waitForSelector("html[data-ready]");
  for (const [what, text] of [["7050", "7050"], ["32,767 characters", "7050." + "0".repeat(32762)]]) {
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
