// The web page for every player, in Chromium or Firefox: at a phone's size
// (320x640, a touch screen where the browser can pretend one), 1024x768 and
// 1920x1080 there is no sideways scroll, the terminal and the whole opening
// scene are in view in legible type, and at 320 px the buttons alone play to
// an ending. An audit with axe-core finds nothing at the opening and after a
// run-time error; the accessibility tree (Chromium's) or the page's log of
// lines holds the opening scene and then the ending once each, without the
// typed answer. The type size control is kept for the next visit, the
// terminal follows a narrower window, and the colours follow the system's
// light or dark (Chromium). Screenshots at the three sizes are saved beside
// the page as BUILD/tyrymbum-BROWSER-WIDTHxHEIGHT.png.
//   node check_page_access.mjs BUILD/tyrymbum.html [chromium|firefox]
import { fail, launch, open, played } from './browser.mjs';

import { AxePuppeteer } from '@axe-core/puppeteer';

import path from 'node:path';

const page_file = path.resolve(process.argv[2]);
const kind = process.argv[3] ?? 'chromium';
const runner = page_file.replace(/\.html$/, '.mjs');

const openingLines = played(runner, '').lines; // the banner and the opening scene
const opening = openingLines.at(-1);
const tornApart = 'Тебя разорвало от нежелания вспоминать что было вчера, ага.';

async function audit(page, when) {
    const results = await new AxePuppeteer(page).analyze();
    if (results.violations.length > 0) {
        const found = results.violations.map(
            (violation) => `${violation.id}: ${violation.help} (${violation.nodes.map((node) => node.target).join(', ')})`,
        );
        fail(`axe ${when} (${kind}):\n${found.join('\n')}`);
    }
}

// Where an element is, in CSS pixels.
const box = (page, selector) =>
    page.$eval(selector, (element) => {
        const { left, top, right, bottom, width, height } = element.getBoundingClientRect();
        return { left, top, right, bottom, width, height };
    });

// The names of the accessibility tree, each node's once.
function names(node, into = []) {
    if (node.name) into.push(node.name);
    for (const child of node.children ?? []) names(child, into);
    return into;
}

const browser = await launch(kind);
try {
    const sizes = [
        { width: 320, height: 640, touch: true },
        { width: 1024, height: 768 },
        { width: 1920, height: 1080 },
    ];
    for (const view of sizes) {
        const size = `${view.width}x${view.height}`;
        const { page, problems, screen, lines, status, state, shows, settled, waitFor } = await open(browser, page_file, view);
        await shows(opening);
        await settled();
        const window = await page.evaluate(() => ({
            width: innerWidth,
            height: innerHeight,
            scrolled: Math.max(document.documentElement.scrollWidth, document.body.scrollWidth),
            touch: navigator.maxTouchPoints > 0,
            font: parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize),
        }));
        if (window.scrolled > window.width) fail(`${size}: the page scrolls sideways (${window.scrolled} px wide)`);
        if (window.font < 12) fail(`${size}: the terminal's type is ${window.font} px`);
        const terminal = await box(page, '#terminal');
        const drawn = await box(page, '.xterm-screen');
        if (terminal.left < 0 || terminal.top < 0 || terminal.right > window.width || terminal.bottom > window.height) {
            fail(`${size}: the terminal is not all in view: ${JSON.stringify(terminal)}`);
        }
        // The terminal's columns fill its box and no more.
        if (drawn.width > terminal.width || drawn.width < terminal.width * 0.8) {
            fail(`${size}: the terminal draws ${drawn.width} px in a box of ${terminal.width}`);
        }
        const shown = (await screen()).replace(/\n/g, '');
        for (const line of openingLines) {
            if (!shown.includes(line)) fail(`${size}: "${line}" is not in view:\n${await screen()}`);
        }
        console.log(`${size}: no sideways scroll, the opening all in view in ${window.font} px type (${kind})`);

        if (view.width === 320) {
            // A touch screen always has the buttons; elsewhere they come on request.
            if (window.touch !== (await page.$eval('#keys', (keys) => !keys.hidden))) {
                fail(`${size}: the buttons are ${window.touch ? 'hidden on a' : 'shown on no'} touch screen`);
            }
            if (!window.touch) await page.click('#show-keys');
            for (const key of await page.$$('#keys button')) {
                const { left, right, bottom, width, height } = await key.boundingBox().then((b) => ({
                    ...b,
                    right: b.x + b.width,
                    left: b.x,
                    bottom: b.y + b.height,
                }));
                if (width < 44 || height < 44 || left < 0 || right > window.width || bottom > window.height) {
                    fail(`${size}: a button is ${width}x${height} at ${left}..${right}, down to ${bottom}`);
                }
            }
            await audit(page, `at ${size}`);
        }
        await page.screenshot({ path: page_file.replace(/\.html$/, `-${kind}-${size}.png`) });
        if (view.width === 320) {
            // Played by the buttons alone: 2, then Enter at the ending's pause.
            const tap = (key) => (window.touch ? page.tap(key) : page.click(key));
            await tap('#key-2');
            await shows(tornApart);
            await settled();
            if ((await lines()).at(-1) !== tornApart) fail(`${size}: the buttons did not play to the ending`);
            await tap('#key-enter');
            await waitFor(
                'the opening scene again',
                async () => (await state()) === 'waits' && (await lines()).at(-1) === opening,
            );
            console.log(`${size}: the buttons play to an ending and on (${kind})`);
        }
        if (problems.length > 0) fail(`${size}: errors on the page: ${problems.join('\n')}`);
        if ((await status()) !== '') fail(`${size}: the status line says "${await status()}"`);
        await page.close();
    }

    // What a screen reader meets: a page in Russian with a title and a
    // heading, named controls in their natural order, and the game's text
    // once, as it comes, without the answers typed.
    {
        const desktop = { width: 1024, height: 768 };
        const { page, problems, lines, status, shows, settled, waitFor } = await open(browser, page_file, desktop);
        await shows(opening);
        await settled();
        const layout = await page.evaluate(() => ({
            lang: document.documentElement.lang,
            title: document.title,
            heading: document.querySelector('h1')?.textContent,
            tabindex: [...document.querySelectorAll('[tabindex]')].filter((element) => element.tabIndex > 0).length,
        }));
        if (layout.lang !== 'ru' || !layout.title || !layout.heading || layout.tabindex > 0) {
            fail(`the page's language, title, heading or focus order: ${JSON.stringify(layout)}`);
        }
        await audit(page, 'at the opening');
        const once = async (text, typed) => {
            const all =
                kind === 'chromium' ? names(await page.accessibility.snapshot()) : await lines();
            const found = all.filter((name) => name === text).length;
            const where = kind === 'chromium' ? 'the accessibility tree' : 'the log';
            if (found !== 1) fail(`"${text}" is ${found} times in ${where}:\n${all.join('\n')}`);
            if (typed !== undefined && all.includes(typed)) fail(`the typed answer "${typed}" is read back`);
        };
        await once('Тьма, сумрак и безвайфаище.');
        await page.keyboard.type('2');
        await page.keyboard.press('Enter');
        await shows(tornApart);
        await settled();
        await once(tornApart, '2');
        await once('Тьма, сумрак и безвайфаище.');
        const live = await page.$eval('#transcript', (log) => log.getAttribute('aria-live'));
        if (live !== 'polite') fail(`the game's lines are announced "${live}"`);
        console.log(`the opening and the ending are read once each, the answer not at all (${kind})`);

        // Tab goes from the terminal through the buttons in the order they
        // stand, and then off the page.
        const buttons = await page.$$eval('button', (all) =>
            all.filter((button) => button.getClientRects().length > 0).map((button) => button.id),
        );
        const order = [];
        for (let i = 0; i <= buttons.length; ++i) {
            await page.keyboard.press('Tab');
            order.push(await page.evaluate(() => document.activeElement.id));
        }
        if (buttons.length < 5 || order.join(' ') !== [...buttons, ''].join(' ')) {
            fail(`Tab goes through ${order.join(', ')}, the buttons stand as ${buttons.join(', ')}`);
        }

        await page.click('.xterm');
        await page.keyboard.press('Enter'); // the pause
        await waitFor('the opening scene again', async () => (await lines()).at(-1) === opening);
        await settled();
        await page.keyboard.type('abc');
        await page.keyboard.press('Enter');
        const explained = 'Игра окончена, код выхода 106: не номер ответа.';
        await waitFor('the 106 explained', async () => (await status()) === explained);
        await audit(page, 'after a run-time error');
        console.log(`axe finds nothing at the opening and after a run-time error (${kind})`);

        // Larger type is kept for the next visit, and so is smaller.
        const font = () => page.$eval('.xterm-rows', (rows) => parseFloat(getComputedStyle(rows).fontSize));
        const before = await font();
        await page.click('#larger');
        const larger = await font();
        if (!(larger > before)) fail(`the larger type is ${larger} px, from ${before}`);
        await page.reload();
        await shows(opening);
        if ((await font()) !== larger) fail(`the type is ${await font()} px after a reload, not ${larger}`);
        await page.click('#smaller');
        await page.reload();
        await shows(opening);
        if ((await font()) !== before) fail(`the type is ${await font()} px after a reload, not ${before}`);
        console.log(`the type size is kept for the next visit (${kind})`);

        // A narrower window: the terminal takes the columns it has and the
        // opening wraps within it.
        await page.setViewport({ width: 600, height: 800 });
        await waitFor('a terminal in a narrower window', async () => {
            const terminal = await box(page, '#terminal');
            const drawn = await box(page, '.xterm-screen');
            return terminal.right <= 600 && drawn.width <= terminal.width && drawn.width > terminal.width * 0.8;
        });
        const scrolled = await page.evaluate(() => document.documentElement.scrollWidth);
        if (scrolled > 600) fail(`at 600 px the page is ${scrolled} px wide`);
        console.log(`the terminal follows a narrower window (${kind})`);
        if (problems.length > 0) fail(`errors on the page: ${problems.join('\n')}`);

        if (kind === 'chromium') {
            // The terminal's box and its text, each light or dark.
            const colours = () =>
                page.evaluate(() => [
                    getComputedStyle(document.getElementById('terminal')).backgroundColor,
                    getComputedStyle(document.querySelector('.xterm-rows')).color,
                ]);
            const light = (colour) => colour.match(/\d+/g).slice(0, 3).reduce((sum, c) => sum + Number(c), 0) > 384;
            for (const scheme of ['dark', 'light']) {
                await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
                await waitFor(`the ${scheme} colours`, async () => {
                    const [box, text] = await colours();
                    return light(box) === (scheme === 'light') && light(text) === (scheme === 'dark');
                });
            }
            console.log('light and dark follow the system');
        }
    }
} finally {
    await browser.close();
}
