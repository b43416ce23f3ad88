// The player's place on the web page, in Chromium or Firefox: played to a
// point, then reloaded (or the tab closed and the page opened again), the
// page shows the same story, echoes and all, waits at the same point or
// shows the run ended with its report and status, and announces none of it
// again; the next answer plays on as node's runner of the same module does
// with the whole input, and is announced. A kept place that is damaged, of
// another version or too large gives a clean start with a line that says
// so; "Новая игра" forgets the place.
//   node check_page_place.mjs BUILD/tyrymbum.html [chromium|firefox]
import { fail, launch, open, played } from './browser.mjs';

import path from 'node:path';

const page_file = path.resolve(process.argv[2]);
const kind = process.argv[3] ?? 'chromium';
const runner = page_file.replace(/\.html$/, '.mjs');
const openingLines = played(runner, '').lines;
const opening = openingLines.at(-1);

// Counts the story's lines added while the story is announced (its
// aria-live "polite"), in the order the changes were made.
function countAnnounced() {
    window.announced = 0;
    new MutationObserver((records) => {
        const story = document.getElementById('story');
        records.forEach((record, at) => {
            if (record.type !== 'childList' || !story?.contains(record.target)) return;
            const change = records.slice(at + 1).find((later) => later.type === 'attributes' && later.target === story);
            const live = change ? change.oldValue : story.getAttribute('aria-live');
            if (live === 'polite') window.announced += record.addedNodes.length;
        });
    }).observe(document, {
        subtree: true,
        childList: true,
        attributes: true,
        attributeFilter: ['aria-live'],
        attributeOldValue: true,
    });
}

// What the player does, as keys: a line typed and Enter, or a chord, or a
// paste; and the input the runner is given for the same.
const typed = (line) => ({ line, input: `${line}\n` });
const ctrlD = { chord: 'KeyD', input: '' };
const ctrlC = { chord: 'KeyC', input: '' };
const pasted = (text) => ({ paste: text, input: text });

// Each case: what is played, how the page comes back (reloaded, or closed and
// opened again), and what is typed after (for a run that still waits).
const cases = [
    ['in a scene', [typed('1')], 'reload', '2'],
    ["at an ending's pause", [typed('2')], 'reload', ''],
    ['after an ending and on', [typed('2'), typed(''), typed('3'), typed('')], 'reload', '1'],
    ['at an answer over two lines, pasted', [pasted('1\n1\n')], 'reload', '3'],
    ['in a scene, the tab closed and the page opened again', [typed('1'), typed('1')], 'reopen', '1'],
    ['reloaded twice', [typed('1'), typed('3')], 'reload twice', '2'],
    ['a run ended by a run-time error', [typed('2'), typed(''), typed('abc')], 'reload', null],
    ['a run ended by the end of input', [typed('1'), ctrlD], 'reload', null],
    ['a run ended by Ctrl+C', [typed('1'), ctrlC], 'reload', null],
];

const browser = await launch(kind, page_file);

// The page opened in a context of its own, and the answer given at the
// opening once it waits.
async function answeredAtTheOpening(answer) {
    const player = await open(browser, page_file);
    await player.shows(opening);
    await player.settled();
    await player.page.keyboard.type(answer);
    await player.page.keyboard.press('Enter');
    await player.settled();
    return player;
}
try {
    for (const [name, steps, back, next] of cases) {
        const context = await browser.createBrowserContext();
        const again = () => open(browser, page_file, undefined, { context, preload: countAnnounced });
        let player = await again();
        await player.shows(opening);
        await player.settled();
        for (const step of steps) {
            if (step.line !== undefined) {
                await player.page.keyboard.type(step.line);
                await player.page.keyboard.press('Enter');
            } else if (step.chord) {
                await player.chord(step.chord);
            } else {
                await player.paste(step.paste);
            }
            await player.settled();
        }
        const input = steps.map((step) => step.input).join('');
        const before = { screen: await player.screen(), state: await player.state(), status: await player.status() };
        const expected = played(runner, input).lines;
        if ((await player.lines()).join('\n') !== expected.join('\n') && before.state === 'waits') {
            fail(`${name}: the page before coming back shows\n${await player.screen()}`);
        }
        for (let times = back === 'reload twice' ? 2 : 1; times > 0; --times) {
            if (back === 'reopen') {
                await player.page.close();
                player = await again();
            } else {
                await player.page.reload();
            }
            await player.waitFor('the place again', async () => (await player.screen()) === before.screen);
            await player.waitFor(`the run ${before.state}`, async () => (await player.state()) === before.state);
        }
        if ((await player.status()) !== before.status) {
            fail(`${name}: the status is "${await player.status()}", not "${before.status}"`);
        }
        const announced = await player.page.evaluate(() => window.announced);
        if (announced !== 0) fail(`${name}: ${announced} lines announced again`);
        if (before.state === 'waits') {
            const live = await player.page.$$eval('#story button:enabled', (buttons) => buttons.length);
            if (live === 0 && (await player.lines()).at(-1).match(/^\d\. /)) fail(`${name}: no answer is live`);
            await player.page.keyboard.type(next);
            await player.page.keyboard.press('Enter');
            await player.settled();
            const whole = played(runner, `${input}${next}\n`).lines;
            await player.waitFor('the next scene', async () => (await player.lines()).join('\n') === whole.join('\n'));
            if ((await player.page.evaluate(() => window.announced)) === 0) fail(`${name}: the next scene is not announced`);
        }
        if (player.problems.length > 0) fail(`${name}: errors on the page: ${player.problems.join('\n')}`);
        console.log(`the place ${name} is back after ${back}, announced once (${kind})`);
        await context.close();
    }

    // An answer typed while the place is still coming back (here the
    // module's compiling made slow) is given after it, in its turn.
    {
        const slowCompile = () => {
            const compile = WebAssembly.compile;
            WebAssembly.compile = (bytes) =>
                new Promise((resolve) => setTimeout(resolve, 500)).then(() => compile(bytes));
        };
        const { page, problems, lines, settled, waitFor } = await answeredAtTheOpening('1');
        await page.evaluateOnNewDocument(slowCompile);
        await page.reload();
        await page.keyboard.type('2');
        await page.keyboard.press('Enter');
        const whole = played(runner, '1\n2\n').lines;
        await waitFor('the answer after the place', async () => (await lines()).join('\n') === whole.join('\n'));
        if (problems.length > 0) fail(`errors on the page: ${problems.join('\n')}`);
        console.log(`an answer typed while the place comes back is given after it (${kind})`);
        await page.close();
    }

    // "Новая игра" forgets the place.
    {
        const { page, problems, lines, settled, waitFor } = await answeredAtTheOpening('1');
        await page.click('#new-run');
        await settled();
        await page.reload();
        await waitFor('a fresh opening', async () => (await lines()).join('\n') === openingLines.join('\n'));
        if (problems.length > 0) fail(`errors on the page: ${problems.join('\n')}`);
        console.log(`a new game forgets the place (${kind})`);
        await page.close();
    }

    // A kept place that cannot be given again: a clean start, and a line
    // that says why; nothing is kept of it.
    const keptCases = [
        ['not JSON', '{"version": 1, "sent": [', 'Сохранённое место в игре повреждено: игра начата заново.'],
        ['no list', '{"version": 1, "sent": 5}', 'Сохранённое место в игре повреждено: игра начата заново.'],
        ['an entry damaged', '{"version": 1, "sent": [{"text": 5}]}', 'Сохранённое место в игре повреждено: игра начата заново.'],
        ['null', 'null', 'Сохранённое место в игре повреждено: игра начата заново.'],
        [
            'another version',
            '{"version": 0, "sent": [{"text": "1", "lineEnd": true}]}',
            'Сохранённое место в игре — от другой версии страницы: игра начата заново.',
        ],
        [
            'too large',
            JSON.stringify({ version: 1, sent: [{ paste: '0\n'.repeat(60000) }] }),
            'Сохранённое место в игре длиннее 100\u00a0000 знаков: игра начата заново.',
        ],
    ];
    for (const [name, value, note] of keptCases) {
        const { page, problems, lines, status, shows, settled, waitFor } = await open(browser, page_file);
        await shows(opening);
        await settled();
        await page.evaluate((value) => localStorage.setItem('tyrymbum.place', value), value);
        await page.reload();
        await waitFor(`a clean start after ${name}`, async () => (await lines()).join('\n') === openingLines.join('\n'));
        await settled();
        if ((await status()) !== note) fail(`${name}: the status line says "${await status()}", not "${note}"`);
        const kept = await page.evaluate(() => localStorage.getItem('tyrymbum.place'));
        if (kept !== null) fail(`${name}: the place kept is still ${kept.slice(0, 80)}`);
        await page.keyboard.type('2');
        await page.keyboard.press('Enter');
        await shows('Тебя разорвало');
        if (problems.length > 0) fail(`${name}: errors on the page: ${problems.join('\n')}`);
        console.log(`a kept place ${name}: a clean start, "${note}" (${kind})`);
        await page.close();
    }
} finally {
    await browser.close();
}
