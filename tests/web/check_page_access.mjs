// The web page for every player, in Chromium or Firefox: at a phone's size
// (320x640, a touch screen where the browser can pretend one), 1024x768,
// 1920x1080 and 3840x2160 there is no sideways scroll, no word of the opening scene is
// broken across two lines (only a word longer than the line may be), no
// line is cut off, the type is legible, and at 320 px an ending is reached
// by tapping answer lines alone. axe-core with its default rules finds
// nothing at the opening, after an ending and after a run-time error, at 320
// and at 1024 px. The accessibility tree (Chromium's) or the story holds
// each line once, the typed answer not at all, and a report as its meaning
// with no address. Cyrillic typed as a phone's keyboard types it reaches the
// game once. The endings found are listed after two endings and after a
// reload, and forgotten on request; the saved text is the runner's output,
// decoded. The type size and the keys are kept for the next visit, the page
// follows a narrower window, and the colours the system's light or dark
// (Chromium). Screenshots at the three sizes are saved beside the page as
// BUILD/tyrymbum-BROWSER-WIDTHxHEIGHT.png.
//   node check_page_access.mjs BUILD/tyrymbum.html [chromium|firefox]
import { fail, launch, open, played } from './browser.mjs';

import { AxePuppeteer } from '@axe-core/puppeteer';

import fs from 'node:fs';
import path from 'node:path';

const page_file = path.resolve(process.argv[2]);
const kind = process.argv[3] ?? 'chromium';
const runner = page_file.replace(/\.html$/, '.mjs');

const openingLines = played(runner, '').lines; // the banner and the opening scene
const opening = openingLines.at(-1);
const answer2 = openingLines.find((line) => line.startsWith('2. '));
const tornApart = 'Тебя разорвало от нежелания вспоминать что было вчера, ага.';
const memes = 'со всего этого ты орал так, что просто задохнулся, ага.';
const endingCount = 13; // the story's steps that lead nowhere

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

// The names of an accessibility tree, each node's once: a text's own, or
// its button's (the boxes of a text's rows, and the text of a button, are
// the same words again).
function names(node, into = [], parent = null) {
    const repeated = node.role === 'InlineTextBox' || (node.role === 'StaticText' && parent?.role === 'button');
    if (node.name && !repeated) into.push(node.name);
    for (const child of node.children ?? []) names(child, into, node);
    return into;
}

// The story's node in an accessibility tree.
function storyOf(node) {
    if (node.role === 'log' && node.name === 'Текст игры') return node;
    for (const child of node.children ?? []) {
        const found = storyOf(child);
        if (found) return found;
    }
    return null;
}

// The words of the story that are broken across two lines though they would
// fit on one, and the lines whose text is cut off at their side.
const layoutFaults = (page) =>
    page.evaluate(() => {
        const broken = [];
        const cut = [];
        for (const line of document.querySelectorAll('#story > .line')) {
            const style = getComputedStyle(line);
            const room = line.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
            if (line.scrollWidth > line.clientWidth + 1) cut.push(line.textContent);
            const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
            for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
                if (node.parentElement.closest('.spoken')) continue;
                for (const word of node.textContent.matchAll(/\S+/g)) {
                    const range = document.createRange();
                    range.setStart(node, word.index);
                    range.setEnd(node, word.index + word[0].length);
                    const rects = [...range.getClientRects()].filter((rect) => rect.width > 0);
                    const rows = new Set(rects.map((rect) => Math.round(rect.top)));
                    const width = rects.reduce((sum, rect) => sum + rect.width, 0);
                    if (rows.size > 1 && width <= room) broken.push(word[0]);
                }
            }
        }
        return { broken, cut };
    });

const endingsShown = (page) =>
    page.evaluate(() => ({
        count: document.getElementById('endings-count').textContent,
        lines: [...document.querySelectorAll('#endings-list li')].map((item) => item.textContent),
    }));

const browser = await launch(kind, page_file);
try {
    const sizes = [
        { width: 320, height: 640, touch: true },
        { width: 1024, height: 768 },
        { width: 1920, height: 1080 },
        { width: 3840, height: 2160 },
    ];
    for (const view of sizes) {
        const size = `${view.width}x${view.height}`;
        const { page, problems, lines, status, state, shows, settled, waitFor } = await open(browser, page_file, view);
        await shows(opening);
        await settled();
        const window = await page.evaluate(() => ({
            width: innerWidth,
            height: innerHeight,
            scrolled: Math.max(document.documentElement.scrollWidth, document.body.scrollWidth),
            touch: navigator.maxTouchPoints > 0,
            font: parseFloat(getComputedStyle(document.getElementById('story')).fontSize),
        }));
        if (window.scrolled > window.width) fail(`${size}: the page scrolls sideways (${window.scrolled} px wide)`);
        if (window.font < 12) fail(`${size}: the story's type is ${window.font} px`);
        const screen = await box(page, '#screen');
        if (screen.left < 0 || screen.top < 0 || screen.right > window.width || screen.bottom > window.height) {
            fail(`${size}: the story is not all in view: ${JSON.stringify(screen)}`);
        }
        const shown = await lines();
        if (shown.join('\n') !== openingLines.join('\n')) fail(`${size}: the opening shows as\n${shown.join('\n')}`);
        const { broken, cut } = await layoutFaults(page);
        if (broken.length > 0) fail(`${size}: words broken across lines: ${broken.join(', ')}`);
        if (cut.length > 0) fail(`${size}: lines cut off: ${cut.join(' | ')}`);
        // The field and the last answer are in view, at the end of the story.
        const field = await box(page, '#answer');
        if (field.bottom > screen.bottom + 1 || field.top < screen.top || field.height < 44) {
            fail(`${size}: the field is not in view at the end of the story: ${JSON.stringify(field)}`);
        }
        console.log(`${size}: no sideways scroll, no word broken, the opening in ${window.font} px type (${kind})`);

        if (view.width === 320) {
            // A touch screen always has the keys; elsewhere they come on request.
            if (window.touch !== (await page.$eval('#keys', (keys) => !keys.hidden))) {
                fail(`${size}: the keys are ${window.touch ? 'hidden on a' : 'shown on no'} touch screen`);
            }
            if (!window.touch) await page.click('#show-keys');
            for (const key of await page.$$('#keys button, #story button:enabled, #controls button:not([hidden])')) {
                const b = await key.boundingBox();
                if (b.width < 44 || b.height < 44 || b.x < 0 || b.x + b.width > window.width) {
                    fail(`${size}: a button is ${b.width}x${b.height} at ${b.x}`);
                }
            }
            await audit(page, `at ${size} at the opening`);
        }
        await page.screenshot({ path: page_file.replace(/\.html$/, `-${kind}-${size}.png`) });
        if (view.width === 320) {
            // Played by taps alone: the answer line 2, which ends the story,
            // then the key Enter at the ending's pause.
            const tap = async (selector) => {
                const element = await page.$(selector);
                if (element === null) fail(`${size}: nothing to tap at ${selector}`);
                await (window.touch ? element.tap() : element.click());
            };
            const line2 = `#story button:enabled[data-line="2"]`;
            if ((await page.$eval(line2, (button) => button.textContent)) !== answer2) {
                fail(`${size}: the answer line 2 is not "${answer2}"`);
            }
            await tap(line2);
            await shows(tornApart);
            await settled();
            if ((await lines()).at(-1) !== tornApart) fail(`${size}: the taps did not play to the ending`);
            const focused = await page.evaluate(() => document.activeElement?.id);
            if (focused !== 'answer') fail(`${size}: after a tap the focus is on "${focused}", not the field`);
            if ((await endingsShown(page)).count !== `1 из ${endingCount}`) fail(`${size}: the ending is not counted`);
            await audit(page, `at ${size} after an ending`);
            await tap('#key-enter');
            await waitFor(
                'the opening scene again',
                async () => (await state()) === 'waits' && (await lines()).at(-1) === opening,
            );
            console.log(`${size}: taps alone play to an ending and on (${kind})`);
            await page.type('#answer', 'abc');
            await page.keyboard.press('Enter');
            await waitFor('the 106 explained', async () => (await status()).includes('106'));
            await audit(page, `at ${size} after a run-time error`);
            console.log(`${size}: axe finds nothing at the opening, after an ending and after an error (${kind})`);
        } else if ((await status()) !== '') {
            fail(`${size}: the status line says "${await status()}"`);
        }
        if (problems.length > 0) fail(`${size}: errors on the page: ${problems.join('\n')}`);
        await page.close();
    }

    // After every kind of answer (a key, a tap or click on an answer line,
    // an on-screen key, a paste, a run-time error) the newest line and the
    // field are in view, at every size and at 200 % zoom (a 512x384 view of
    // twice the pixels), where at least ten lines of story are in view; the
    // player's own scrolling back stays until the next answer. Every control
    // of the page, the status line (with an error's meaning) and the field's
    // hint are whole within their boxes and the window.
    const followed = [...sizes.slice(0, 3), { width: 512, height: 384, deviceScaleFactor: 2, zoom: true }];
    for (const view of followed) {
        const size = `${view.width}x${view.height}${view.zoom ? ' at 200 %' : ''}`;
        const { zoom, ...viewport } = view;
        const { page, problems, status, state, shows, settled, waitFor, paste } = await open(browser, page_file, viewport);
        await shows(opening);
        await settled();
        const inView = async (after) => {
            await settled();
            const seen = await page.evaluate(() => {
                const rect = (element) => {
                    const { top, bottom, height } = element.getBoundingClientRect();
                    return { top, bottom, height };
                };
                const screen = rect(document.getElementById('screen'));
                const field = rect(document.getElementById('answer'));
                const last = rect([...document.querySelectorAll('#story > .line')].at(-1));
                const lineHeight = parseFloat(getComputedStyle(document.getElementById('story')).lineHeight);
                return { screen, field, last, lineHeight, height: innerHeight };
            });
            const within = (box) => box.top >= seen.screen.top - 1 && box.bottom <= seen.screen.bottom + 1 && box.top >= -1 && box.bottom <= seen.height + 1;
            if (!within(seen.field) || !within(seen.last)) {
                fail(`${size}: after ${after} the field or the newest line is out of view (${kind}): ${JSON.stringify(seen)}`);
            }
            return seen;
        };
        const whole = async (when) => {
            const cut = await page.evaluate(() => {
                const cut = [];
                const width = innerWidth;
                for (const element of document.querySelectorAll('button, #status, label, h1, h2')) {
                    if (element.getClientRects().length === 0 || element.closest('#story')) continue;
                    const box = element.getBoundingClientRect();
                    if (element.scrollWidth > element.clientWidth + 1 || element.scrollHeight > element.clientHeight + 1 ||
                        box.left < -1 || box.right > width + 1) {
                        cut.push(`${element.id || element.tagName} ${element.scrollWidth}x${element.scrollHeight} in ${element.clientWidth}x${element.clientHeight}`);
                    }
                }
                const status = document.getElementById('status').getBoundingClientRect();
                if (status.bottom > document.documentElement.scrollHeight + 1) cut.push('the status line below the page');
                // The field's hint, in the field's type, within its room.
                const field = document.getElementById('answer');
                if (field.placeholder !== '') {
                    const style = getComputedStyle(field);
                    const context = document.createElement('canvas').getContext('2d');
                    context.font = `${style.fontSize} ${style.fontFamily}`;
                    const room = field.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
                    const needed = context.measureText(field.placeholder).width;
                    if (needed > room + 1) cut.push(`the hint "${field.placeholder}" needs ${needed.toFixed(0)} px of ${room}`);
                }
                return cut;
            });
            if (cut.length > 0) fail(`${size}, ${when}: cut (${kind}): ${cut.join('; ')}`);
        };
        await whole('at the opening');
        await page.keyboard.type('1');
        await page.keyboard.press('Enter');
        await inView('a typed answer');
        const line = '#story button:enabled[data-line="1"]';
        if (await page.evaluate(() => navigator.maxTouchPoints > 0)) await (await page.$(line)).tap();
        else await page.click(line);
        await inView('an answer line');
        if (await page.$eval('#keys', (keys) => keys.hidden)) await page.click('#show-keys');
        await page.click('#key-2');
        await inView('an on-screen key');
        await paste('0\n'.repeat(40));
        await waitFor('the paste read', async () => (await state()) === 'waits');
        const seen = await inView('a paste');
        if (zoom) {
            // Above the field, the story's lines.
            const shown = Math.floor((seen.field.top - seen.screen.top) / seen.lineHeight);
            if (shown < 10) fail(`${size}: ${shown} lines of story in view (${kind})`);
        }
        // Scrolled back by the player: left so until the next answer.
        await page.$eval('#screen', (screen) => (screen.scrollTop = 0));
        await page.click('#larger');
        await new Promise((resolve) => setTimeout(resolve, 300));
        if ((await page.$eval('#screen', (screen) => screen.scrollTop)) !== 0) fail(`${size}: the scrolling back was undone (${kind})`);
        await page.click('#smaller');
        await page.focus('#answer');
        await page.keyboard.type('abc');
        await page.keyboard.press('Enter');
        await waitFor('the 106 explained', async () => (await status()).includes('не номер ответа'));
        await inView('a run-time error');
        await whole('after a run-time error');
        if (problems.length > 0) fail(`${size}: errors on the page: ${problems.join('\n')}`);
        console.log(`${size}: the story followed after every kind of answer; nothing of the page's own cut (${kind})`);
        await page.close();
    }

    // What a screen reader meets: a page in Russian with a title and a
    // heading, named controls in their natural order, and the game's text
    // once, as it comes, without the answers typed; a report as its meaning.
    {
        const desktop = { width: 1024, height: 768 };
        const { page, problems, lines, status, state, shows, settled, waitFor, saved } = await open(
            browser,
            page_file,
            desktop,
        );
        await shows(opening);
        await settled();
        const layout = await page.evaluate(() => ({
            lang: document.documentElement.lang,
            title: document.title,
            heading: document.querySelector('h1')?.textContent,
            tabindex: [...document.querySelectorAll('[tabindex]')].filter((element) => element.tabIndex > 0).length,
            field: document.activeElement?.tagName === 'INPUT' && document.activeElement.type === 'text',
            editable: document.querySelectorAll('[contenteditable]').length,
        }));
        if (layout.lang !== 'ru' || !layout.title || !layout.heading || layout.tabindex > 0) {
            fail(`the page's language, title, heading or focus order: ${JSON.stringify(layout)}`);
        }
        if (!layout.field || layout.editable > 0) fail(`the player types into no text field: ${JSON.stringify(layout)}`);
        const story = await page.$eval('#story', (log) => [log.getAttribute('role'), log.getAttribute('aria-live')]);
        if (story.join(' ') !== 'log polite') fail(`the story is announced as "${story.join(' ')}"`);
        await audit(page, 'at the opening');
        // The story's part of the tree (the endings found are listed beside it).
        const tree = async () =>
            kind === 'chromium'
                ? names(
                      storyOf(await page.accessibility.snapshot({ interestingOnly: false })) ??
                          fail('no log "Текст игры" in the tree'),
                  ).slice(1)
                : await lines();
        const where = kind === 'chromium' ? "the story's accessibility tree" : 'the story';
        // The browser brings its tree up to date with the page in a turn of
        // its own, which a loaded machine delays: the tree is read until it
        // holds the line, and then must hold it once.
        const settledTree = async (holds) => {
            let all = await tree();
            for (let i = 0; i < 100 && !holds(all); ++i) {
                await new Promise((resolve) => setTimeout(resolve, 100));
                all = await tree();
            }
            return all;
        };
        const once = async (text, typed) => {
            const all = await settledTree((names) => names.includes(text));
            const found = all.filter((name) => name === text).length;
            if (found !== 1) fail(`"${text}" is ${found} times in ${where}:\n${all.join('\n')}`);
            if (typed !== undefined && all.includes(typed)) fail(`the typed answer "${typed}" is read back`);
        };
        for (const line of openingLines.filter((line) => !/^\s*$/.test(line))) await once(line);
        await page.keyboard.type('2');
        await page.keyboard.press('Enter');
        await shows(tornApart);
        await settled();
        await once(tornApart, '2');
        await once('Тьма, сумрак и безвайфаище.');
        await audit(page, 'after an ending');
        console.log(`the opening and the ending are read once each, the answer not at all (${kind})`);

        // Tab goes from the field through the buttons after it in the order
        // they stand, and then off the page.
        const buttons = await page.$$eval('#answer ~ *, #answer, button', (all) => {
            const field = document.getElementById('answer');
            return all
                .filter((element) => element.tagName === 'BUTTON' && !element.disabled)
                .filter((button) => button.getClientRects().length > 0)
                .filter((button) => field.compareDocumentPosition(button) & Node.DOCUMENT_POSITION_FOLLOWING)
                .map((button) => button.id);
        });
        await page.focus('#answer');
        const order = [];
        for (let i = 0; i <= buttons.length; ++i) {
            await page.keyboard.press('Tab');
            order.push(await page.evaluate(() => document.activeElement.id));
        }
        if (buttons.length < 6 || order.join(' ') !== [...buttons, ''].join(' ')) {
            fail(`Tab goes through ${order.join(', ')}, the buttons stand as ${buttons.join(', ')}`);
        }

        // After any button the focus is back in the field.
        for (const button of ['#larger', '#smaller', '#show-keys', '#show-keys', '#save']) {
            await page.click(button);
            const focused = await page.evaluate(() => document.activeElement?.id);
            if (focused !== 'answer') fail(`after ${button} the focus is on "${focused}", not the field`);
        }

        await page.focus('#answer');
        await page.keyboard.press('Enter'); // the pause
        await waitFor('the opening scene again', async () => (await lines()).at(-1) === opening);
        await settled();
        await page.keyboard.type('abc');
        await page.keyboard.press('Enter');
        const explained = 'Игра окончена, код выхода 106: не номер ответа.';
        await waitFor('the 106 explained', async () => (await status()) === explained);
        await audit(page, 'after a run-time error');
        const all = await settledTree((names) => names.some((name) => name.includes('106')));
        const spokenReport = all.filter((name) => name.includes('106'));
        if (kind === 'chromium') {
            if (spokenReport.join('|') !== 'Ошибка выполнения 106: не номер ответа.') {
                fail(`the report is read as: ${spokenReport.join(' | ')}`);
            }
            if (all.some((name) => /\$[0-9A-F]{8}/.test(name))) fail('an address of the report is read aloud');
        }
        console.log(`axe finds nothing at the opening, after an ending and after an error; the report is read as its meaning (${kind})`);

        // The saved text is what the game wrote, as node's runner writes it,
        // decoded from code page 866, in UTF-8.
        const file = await saved();
        const expected = played(runner, '2\n\nabc\n');
        if (file.text !== expected.text || file.name !== 'tyrymbum.txt' || !/utf-8/i.test(file.type)) {
            fail(`the saved text (${file.name}, ${file.type}) is\n${file.text}\nthe runner's\n${expected.text}`);
        }
        // It is downloaded into the test's own folder, and nowhere else.
        // (The button was pressed before: its first file is an earlier text.)
        const downloaded = () =>
            fs.readdirSync(browser.downloads)
                .filter((name) => /^tyrymbum.*\.txt$/.test(name))
                .map((name) => fs.readFileSync(path.join(browser.downloads, name), 'utf8'));
        await waitFor(`the download in ${browser.downloads}`, async () => downloaded().includes(expected.text));
        console.log(`the saved text is the runner's output (${file.text.length} characters), downloaded into ${browser.downloads} (${kind})`);

        // The endings: two found, then a reload, then forgotten.
        await page.keyboard.press('Enter'); // a new run
        await waitFor('a new run', async () => (await state()) === 'waits' && (await status()) === '');
        for (const key of ['3', '', '']) {
            await page.keyboard.type(key);
            await page.keyboard.press('Enter');
            await settled();
        }
        await shows(memes);
        await waitFor('two endings', async () => (await endingsShown(page)).count === `2 из ${endingCount}`);
        // In the story's order, each by its last line.
        const listed = (await endingsShown(page)).lines;
        if (listed.join('\n') !== [tornApart, memes].join('\n')) {
            fail(`after two endings the list is ${JSON.stringify(listed)}`);
        }
        // A name kept that is no ending of the story (one of an older
        // release, say) is not counted.
        await page.evaluate(() => {
            const kept = JSON.parse(localStorage.getItem('tyrymbum.endings'));
            localStorage.setItem('tyrymbum.endings', JSON.stringify([...kept, 'no_such_ending']));
        });
        await page.reload();
        await shows(opening);
        const reloaded = await endingsShown(page);
        if (reloaded.count !== `2 из ${endingCount}` || reloaded.lines.join('\n') !== listed.join('\n')) {
            fail(`after a reload the endings are ${JSON.stringify(reloaded)}`);
        }
        // Forgetting them can be undone, and done again.
        const forgetButton = () => page.$eval('#forget', (button) => button.textContent);
        await page.click('#forget');
        if ((await endingsShown(page)).count !== `0 из ${endingCount}` || (await forgetButton()) !== 'Вернуть концовки') {
            fail(`forgetting the endings shows ${JSON.stringify(await endingsShown(page))}, "${await forgetButton()}"`);
        }
        await page.click('#forget');
        if ((await endingsShown(page)).lines.join('\n') !== listed.join('\n') || (await forgetButton()) !== 'Забыть концовки') {
            fail(`the endings brought back are ${JSON.stringify(await endingsShown(page))}, "${await forgetButton()}"`);
        }
        await page.click('#forget');
        await page.reload();
        await shows(opening);
        const forgotten = await endingsShown(page);
        if (forgotten.count !== `0 из ${endingCount}` || forgotten.lines.length !== 0) {
            fail(`forgotten endings are ${JSON.stringify(forgotten)}`);
        }
        console.log(`two endings are listed, kept over a reload, forgotten on request and brought back (${kind})`);

        // Larger type is kept for the next visit, and so is smaller, down to
        // its least.
        const font = () => page.$eval('#story', (story) => parseFloat(getComputedStyle(story).fontSize));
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
        for (let i = 0; i < 5; ++i) await page.click('#smaller');
        const least = await font();
        await page.reload();
        await shows(opening);
        const keptSize = await page.evaluate(() => localStorage.getItem('tyrymbum.font-size'));
        if (least < 12 || (await font()) !== least || keptSize !== String(least)) {
            fail(`five times smaller: ${least} px, then ${await font()} px kept as ${keptSize}`);
        }
        await page.click('#larger');
        if (!((await font()) > least)) fail('the type grows no more from its least');
        console.log(`the type size is kept for the next visit, ${least} px at least (${kind})`);

        // The keys, once shown, stay shown on the next visit (where the
        // browser says it has no touch screen: a touch screen always has them).
        if (await page.$eval('#show-keys', (button) => button.hidden)) {
            if (await page.$eval('#keys', (keys) => keys.hidden)) fail('a touch screen without the keys');
            console.log(`the keys are always there on a touch screen (${kind})`);
        } else {
            const hidden = () => page.$eval('#keys', (keys) => keys.hidden);
            const before = await hidden();
            for (const wanted of [!before, before]) {
                await page.click('#show-keys');
                await page.reload();
                await shows(opening);
                if ((await hidden()) !== wanted) fail(`the keys ${wanted ? 'hidden' : 'shown'} are not after a reload`);
            }
            console.log(`the keys shown or hidden are kept for the next visit (${kind})`);
        }

        // A narrower window: the story wraps within it.
        await page.setViewport({ width: 600, height: 800 });
        await waitFor('the story in a narrower window', async () => (await box(page, '#screen')).right <= 600);
        const scrolled = await page.evaluate(() => document.documentElement.scrollWidth);
        if (scrolled > 600) fail(`at 600 px the page is ${scrolled} px wide`);
        const narrower = await layoutFaults(page);
        if (narrower.broken.length + narrower.cut.length > 0) fail(`at 600 px: ${JSON.stringify(narrower)}`);
        console.log(`the story follows a narrower window (${kind})`);
        if (problems.length > 0) fail(`errors on the page: ${problems.join('\n')}`);

        if (kind === 'chromium') {
            // The story's box and its text, each light or dark.
            const colours = () =>
                page.evaluate(() => [
                    getComputedStyle(document.getElementById('screen')).backgroundColor,
                    getComputedStyle(document.getElementById('story')).color,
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

    // An answer that the game prints over two lines is one button, named by
    // the whole answer, that answers its number.
    {
        const { page, problems, lines, shows, settled, waitFor } = await open(browser, page_file);
        await shows(opening);
        await settled();
        for (const key of ['1', '1']) {
            await page.keyboard.type(key);
            await page.keyboard.press('Enter');
            await settled();
        }
        const patriarch = played(runner, '1\n1\n').lines;
        const whole = patriarch.slice(-2).join(' ');
        const button = '#story button:enabled[data-line="3"]';
        await waitFor('the two-line answer 3', async () => (await page.$(button)) !== null);
        const name = await page.$eval(button, (element) => element.getAttribute('aria-label') ?? element.textContent);
        if (name !== whole) fail(`the answer 3 is named "${name}", not "${whole}" (${kind})`);
        if (kind === 'chromium') {
            const snapshot = async () => names(await page.accessibility.snapshot({ interestingOnly: false }));
            let found = await snapshot();
            for (let i = 0; i < 100 && !found.includes(whole); ++i) {
                await new Promise((resolve) => setTimeout(resolve, 100));
                found = await snapshot();
            }
            if (!found.includes(whole) || found.includes(patriarch.at(-1))) {
                fail(`the tree names the answer 3 as ${found.filter((n) => n.includes('меньше') || n.includes('пособие')).join(' | ')}`);
            }
        }
        const shown = await lines();
        if (shown.slice(-2).join('\n') !== patriarch.slice(-2).join('\n')) fail(`the answer shows as\n${shown.slice(-2).join('\n')}`);
        await page.click(button);
        const after = played(runner, '1\n1\n3\n').lines.at(-1);
        await waitFor(`"${after}" after the answer 3`, async () => (await lines()).at(-1) === after);
        if (problems.length > 0) fail(`errors on the page: ${problems.join('\n')}`);
        console.log(`an answer over two lines is one button named "${whole}" (${kind})`);
        await page.close();
    }

    // Cyrillic as a phone's keyboard types it: text inserted whole (and, in
    // Chromium, composed by an input method first), reaching the game once.
    {
        const phone = { width: 320, height: 640, touch: true };
        const ways =
            kind === 'chromium'
                ? [
                      ['inserted', async (page, session) => session.send('Input.insertText', { text: 'привет' })],
                      [
                          'composed',
                          async (page, session) => {
                              for (const part of ['п', 'при', 'прив', 'приве', 'привет']) {
                                  await session.send('Input.imeSetComposition', {
                                      text: part,
                                      selectionStart: part.length,
                                      selectionEnd: part.length,
                                  });
                              }
                              await session.send('Input.insertText', { text: 'привет' });
                          },
                      ],
                  ]
                : [
                      [
                          'sent as characters',
                          async (page) => {
                              for (const character of 'привет') await page.keyboard.sendCharacter(character);
                          },
                      ],
                  ];
        for (const [how, typeIt] of ways) {
            const { page, problems, screen, status, shows, settled, waitFor } = await open(browser, page_file, phone);
            await shows(opening);
            await settled();
            await page.focus('#answer');
            const session = kind === 'chromium' ? await page.createCDPSession() : null;
            await typeIt(page, session);
            const typed = await page.$eval('#answer', (field) => field.value);
            if (typed !== 'привет') fail(`${how}: the field holds "${typed}"`);
            await page.keyboard.press('Enter');
            await waitFor('the 106', async () => (await status()) === 'Игра окончена, код выхода 106: не номер ответа.');
            const echoed = (await screen()).split('\n').filter((line) => line.includes('привет'));
            if (echoed.join('|') !== 'привет') fail(`${how}: the story shows ${echoed.join(' | ')}`);
            if (problems.length > 0) fail(`errors on the page: ${problems.join('\n')}`);
            console.log(`"привет" ${how} reaches the game once: 106 (${kind})`);
            await page.close();
        }
    }
} finally {
    await browser.close();
}
