// The built page in a real headless browser, Debian's own, used as a user
// would: controls found by their role and name, the keyboard and the
// mouse, the texts read from the page.
//   browser_test.mjs chromium|firefox EXECUTABLE PAGE
// Environment: SLOPER_WEB_NPM, the folder of the npm packages
// (web/package-lock.json); SLOPER_WEB_SHOTS, where the screenshots go.
// Every wait is on a condition, with a bound.
import assert from "node:assert/strict";
import http from "node:http";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { pathToFileURL } from "node:url";

import { announcement, results } from "./expected.mjs";

const [browserName, executablePath, pagePath] = process.argv.slice(2);
const require = createRequire(path.join(process.env.SLOPER_WEB_NPM, "package.json"));
const puppeteer = require("puppeteer-core");
const shots = process.env.SLOPER_WEB_SHOTS || ".";
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
const bound = { timeout: 30000 };

// A browser whose language is `language` (its number format's too).
async function launch(language) {
  if (browserName === "chromium") {
    const args = ["--lang=" + language, "--accept-lang=" + language, "--disable-background-networking", "--disable-component-update",
      "--disable-sync", "--disable-default-apps", "--disable-extensions", "--no-first-run",
      "--disable-gpu", "--disable-dev-shm-usage"];
    // Chromium's sandbox needs user namespaces, which root's does not get here.
    if (process.geteuid() === 0) args.push("--no-sandbox");
    return puppeteer.launch({ browser: "chrome", executablePath, headless: true, args,
      env: { ...process.env, LANGUAGE: language, LANG: "C.UTF-8" } });
  }
  return puppeteer.launch({ browser: "firefox", executablePath, headless: true,
    extraPrefsFirefox: { "intl.accept_languages": language, "intl.locale.requested": language,
      "javascript.use_us_english_locale": false },
    env: { ...process.env, LANG: "C.UTF-8" } });
}

const byRole = (role, name) => `::-p-aria([name="${name}"][role="${role}"])`;

// The page opened in a new tab of `browser`, with every request it makes
// recorded in `requests`.
async function open(browser, url, viewport = { width: 276, height: 408 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  // What the page asks for beyond its own text (data: URLs, such as its
  // icon, ask nobody).
  page.requests = [];
  page.on("request", (r) => { if (r.url() !== url && !/^(data|blob):/.test(r.url())) page.requests.push(r.url()); });
  await page.goto(url);
  await page.waitForSelector("html[data-ready]", bound);
  return page;
}

async function backTabs(page, count) {
  await page.keyboard.down("Shift");
  for (let i = 0; i < count; ++i) await page.keyboard.press("Tab");
  await page.keyboard.up("Shift");
}

async function focusedIs(page, role, name) {
  const element = await page.waitForSelector(byRole(role, name), bound);
  return element.evaluate((e) => e === document.activeElement);
}

// The texts of L, A, B and R.
const labels = (page) => page.evaluate(() =>
  ["Label3", "Label4", "Label6", "Label7"].map((id) => document.getElementById(id).textContent));

// Waits until the live region says `text`.
async function announced(page, text) {
  try {
    await page.waitForFunction((t) => document.getElementById("announcement").textContent === t, bound, text);
  } catch (error) {
    const said = await page.$eval("#announcement", (e) => e.textContent);
    throw new Error(`not announced: ${text}\n  the live region holds: ${said}\n  the labels: ${await labels(page)}`);
  }
}

async function expectError(page, message, before) {
  const box = await page.waitForSelector(byRole("alertdialog", "Error"), bound);
  assert.equal(await box.evaluate((e) => e.open), true);
  assert.equal(await page.$eval("#errorText", (e) => e.textContent), message);
  assert.ok(await focusedIs(page, "button", "OK"), "OK has not the focus in the error box");
  assert.deepEqual(await labels(page), before, "an error changed the results");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => !document.getElementById("errorBox").open, bound);
  assert.deepEqual(await labels(page), before, "closing the error box changed the results");
}

const ru7050 = results("7050", ",");
const en7050 = results("7050", ".");
const en14100 = results("14100", ".");

async function russian() {
  const browser = await launch("ru-RU");
  try {
    const page = await open(browser, pageUrl);
    assert.equal(await page.title(), "Антенна SLOPER");
    assert.deepEqual(await labels(page), ["", "", "", ""]);
    // The Tab order: Calculate, Close, the field; no control focused at first.
    assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
    await page.keyboard.press("Tab");
    assert.ok(await focusedIs(page, "button", "Рассчитать"), "the first Tab is not on Calculate");
    await page.keyboard.press("Tab");
    assert.ok(await focusedIs(page, "button", "Закрыть"), "the second Tab is not on Close");
    await page.keyboard.press("Tab");
    assert.ok(await focusedIs(page, "textbox", "Рабочая частота, кГц"), "the third Tab is not on the field");
    await page.keyboard.type("7050");
    // Enter in the field does not calculate.
    await page.keyboard.press("Enter");
    assert.deepEqual(await labels(page), ["", "", "", ""], "Enter in the field calculated");
    await backTabs(page, 2);
    assert.ok(await focusedIs(page, "button", "Рассчитать"));
    await page.keyboard.press(" ");
    await announced(page, announcement("7050", ","));
    assert.deepEqual(await labels(page), ru7050);
    await page.screenshot({ path: `${shots}/web-${browserName}-ru.png` });

    // The point is no separator under Russian; the error box shows the
    // field's text and changes nothing.
    await page.locator(byRole("textbox", "Рабочая частота, кГц")).fill("7050.5");
    await page.locator(byRole("button", "Рассчитать")).click();
    await page.waitForSelector(byRole("alertdialog", "Error"), bound);
    await page.screenshot({ path: `${shots}/web-${browserName}-error.png` });
    await expectError(page, "'7050.5' is not a valid floating point value.", ru7050);
    assert.ok(await focusedIs(page, "button", "Рассчитать"), "the focus did not come back to Calculate");
    // The same results once more, by Enter on the button: heard again.
    await page.locator(byRole("textbox", "Рабочая частота, кГц")).fill(" 7050,5 ");
    await backTabs(page, 2);
    await page.evaluate(() => { document.getElementById("announcement").textContent = "(none)"; });
    await page.keyboard.press("Enter");
    await announced(page, announcement("7050", ",", "7050,5"));
    assert.deepEqual(await labels(page), ru7050);
    assert.deepEqual(page.requests, [], "the page made requests");
  } finally {
    await browser.close();
  }
}

async function english() {
  const browser = await launch("en-US");
  try {
    const page = await open(browser, pageUrl);
    const field = page.locator(byRole("textbox", "Рабочая частота, кГц"));
    await field.fill("7050");
    await page.locator(byRole("button", "Рассчитать")).click();
    await announced(page, announcement("7050", "."));
    assert.deepEqual(await labels(page), en7050);
    await field.fill("7050,5");
    await page.locator(byRole("button", "Рассчитать")).click();
    await expectError(page, "'7050,5' is not a valid floating point value.", en7050);
    await field.fill("14100");
    await page.locator(byRole("button", "Рассчитать")).click();
    await page.waitForFunction((l) => document.getElementById("Label3").textContent === l, bound, en14100[0]);
    assert.deepEqual(await labels(page), en14100);

    // A phone held upright: the face scaled as a whole to its width, every
    // control where the window has it, times the scale.
    const phone = await open(browser, pageUrl, { width: 390, height: 844 });
    await phone.locator(byRole("textbox", "Рабочая частота, кГц")).fill("7050");
    await phone.locator(byRole("button", "Рассчитать")).click();
    await phone.waitForFunction(() => document.getElementById("Label3").textContent !== "", bound);
    // On the 276 x 408 page the face is at its own size.
    const faceSize = (p) => p.$eval("#TForm1", (e) => { const r = e.getBoundingClientRect(); return [r.width, r.height]; });
    const size = await faceSize(page);
    assert.ok(Math.abs(size[0] - 276) < 0.5 && Math.abs(size[1] - 408) < 0.5, `the face is ${size} in a view of 276 x 408`);
    const scale = 390 / 276;
    const [width, height] = await faceSize(phone);
    assert.ok(Math.abs(width - 390) < 0.5 && Math.abs(height - 408 * scale) < 0.5, `the face is ${width} x ${height}`);
    const places = (p) => p.$$eval("#TForm1 > [id]", (all) =>
      all.map((e) => { const r = e.getBoundingClientRect(); return [e.id, r.x, r.y, r.width, r.height]; }));
    const onFace = await places(page);
    const onPhone = await places(phone);
    assert.equal(onPhone.length, 11);
    onPhone.forEach(([id, ...box], i) => {
      box.forEach((v, k) => assert.ok(Math.abs(v - onFace[i][k + 1] * scale) < 0.5,
        `${id} is at ${box} on the phone, at ${onFace[i].slice(1)} on the face`));
    });
    await phone.screenshot({ path: `${shots}/web-${browserName}-phone.png` });

    // From a static web server the page asks it for nothing but itself.
    const served = [];
    const server = http.createServer((request, response) => {
      served.push(request.url);
      if (request.url !== "/sloper.html") { response.writeHead(404).end(); return; }
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(fs.readFileSync(pagePath));
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    try {
      const web = await open(browser, `http://127.0.0.1:${server.address().port}/sloper.html`);
      await web.locator(byRole("textbox", "Рабочая частота, кГц")).fill("7050");
      await web.locator(byRole("button", "Рассчитать")).click();
      await web.waitForFunction((l) => document.getElementById("Label3").textContent === l, bound, en7050[0]);
      assert.deepEqual(web.requests, [], "the page made requests");
      assert.deepEqual(served, ["/sloper.html"], `the server was asked for ${served}`);
    } finally {
      server.close();
    }
    assert.deepEqual(page.requests, [], "the page made requests");

    // Close: the tab closes where the browser lets a page close it;
    // where it does not (the tab has shown another page before), the
    // page says so.
    const visited = await browser.newPage();
    await visited.goto("about:blank");
    await visited.goto(pageUrl);
    await visited.waitForSelector("html[data-ready]", bound);
    await visited.locator(byRole("button", "Закрыть")).click();
    await visited.waitForSelector("#closeNote:not([hidden])", bound);
    const fresh = await open(browser, pageUrl);
    const closed = new Promise((resolve) => fresh.once("close", () => resolve(true)));
    await fresh.locator(byRole("button", "Закрыть")).click();
    const outcome = await Promise.race([closed,
      fresh.waitForSelector("#closeNote:not([hidden])", bound).then(() => false)]);
    console.log(`Close in a new tab: ${outcome ? "the tab closed" : "the page said it cannot close it"}`);
  } finally {
    await browser.close();
  }
}

await russian();
await english();
console.log(`${browserName}: passed`);
