// The web page as a player meets it: opened from disk in headless Chromium
// or Firefox, played by keyboard. The opening scene shows in Cyrillic, 2 and
// Enter lead to the ending it names, "abc" ends the game with the 106 report
// in the colour of standard error, the exit status and its meaning in
// Russian, a key starts a new run, and Ctrl+D at its first prompt ends it
// quietly. Then a table of what keys must do in the field and between runs,
// long pastes against node's runner of the same module (the longest with no
// task of the page over 100 ms), and a fault of the page itself. Chromium
// saves a screenshot of the page beside it.
//   node check_page.mjs BUILD/tyrymbum.html [chromium|firefox]
import { fail, launch, open, played, reportOn } from './browser.mjs';

import path from 'node:path';

const page_file = path.resolve(process.argv[2]);
const kind = process.argv[3] ?? 'chromium';
const runner = page_file.replace(/\.html$/, '.mjs');
const screenshot = kind === 'chromium' ? page_file.replace(/\.html$/, '.png') : null;

const opening = '3. Поймать вайфай.';
const tornApart = 'Тебя разорвало от нежелания вспоминать что было вчера, ага.';
const ended = (status, meaning) => `Игра окончена, код выхода ${status}: ${meaning}.`;
// Where answer 1 and then answer 2 lead.
const afterOneTwo = played(runner, '1\n2\n').lines.at(-1);

const browser = await launch(kind, page_file);
try {
    {
        const { page, problems, screen, lines, status, waitFor, shows, chord } = await open(browser, page_file);
        const count = async (text) => (await lines()).filter((line) => line === text).length;

        await shows('Тьма, сумрак и безвайфаище.');
        await shows(opening);
        console.log('the opening scene shows in Cyrillic');

        await page.keyboard.type('2');
        await page.keyboard.press('Enter');
        await shows(tornApart);
        console.log('2 and Enter lead to the ending torn_apart');

        // The ending pauses; Enter goes on to the opening scene again.
        const openings = await count(opening);
        await page.keyboard.press('Enter');
        await waitFor('the opening scene again', async () => (await count(opening)) > openings);
        await page.keyboard.type('abc');
        await page.keyboard.press('Enter');
        await shows('Runtime error 106 at $');
        await waitFor('the exit status 106', async () => (await status()) === ended(106, 'не номер ответа'));
        // The report names where the error was found and the frames on the way
        // out, from the engine's stack trace: read_choice, game_main, start_main.
        const report = reportOn(await screen());
        if (report === null || report.length !== 4 || report[0].endsWith('$00000000')) {
            fail(`the report is not whole: ${report?.join(' | ')}`);
        }
        // Standard error is drawn in a colour of its own.
        const reportColoured = await page.evaluate(() => {
            const story = getComputedStyle(document.getElementById('story')).color;
            return [...document.querySelectorAll('#story > .line')].some(
                (line) => line.textContent.includes('Runtime error 106') && getComputedStyle(line).color !== story,
            );
        });
        if (!reportColoured) fail('the report is not coloured as standard error');
        if (screenshot !== null) {
            await page.screenshot({ path: screenshot });
        }
        console.log(`"abc" ends the game with the 106 report, its exit status and its meaning (${kind})`);

        await page.keyboard.press('Enter');
        await waitFor('a new run', async () => (await status()) === '');
        await shows(opening);
        await chord('KeyD');
        await waitFor('the exit status 0', async () => (await status()) === 'Игра окончена, код выхода 0.');
        if ((await screen()).includes('Runtime error')) fail('Ctrl+D wrote a report');
        console.log('a key starts a new run, and Ctrl+D at its prompt ends it quietly');
        // Once the run is over, the end of input is no more to be given.
        if (!(await page.$eval('#close-input', (button) => button.disabled))) {
            fail('"close input" is enabled after the run ended');
        }
        if (problems.length > 0) fail(`errors on the page: ${problems.join('\n')}`);
        await page.close();
    }

    // What keys do, each case from a fresh page at the opening scene: the
    // keys, then either the exit status the run ends with (and its meaning),
    // or the last line of the game once it waits for the player again, and
    // what the story shows at the end.
    const type = (text) => ({ type: text });
    const press = (key) => ({ press: key });
    const chord = (key, also = []) => ({ chord: key, also });
    const click = (selector) => ({ click: selector });
    const pasted = (text) => ({ paste: text });
    const keyCases = [
        [
            'Cyrillic letters are typed, and are no number',
            [type('абв'), press('Enter')],
            { status: 106, meaning: 'не номер ответа' },
        ],
        [
            'a number above 255',
            [type('256'), press('Enter')],
            { status: 201, meaning: 'номер больше 255' },
        ],
        [
            'Backspace (DEL) erases the digit typed',
            [type('3'), press('Backspace'), type('2'), press('Enter')],
            { waits: tornApart },
        ],
        [
            'Ctrl+H erases the digit typed',
            [type('3'), chord('KeyH'), type('2'), press('Enter')],
            { waits: tornApart },
        ],
        [
            'a character code page 866 lacks is typed as ?, as the console types it',
            [type('😀2'), press('Enter')],
            { status: 106, meaning: 'не номер ответа' },
        ],
        [
            'Backspace in an empty field after Ctrl+D leaves the story as it is',
            [type('12'), chord('KeyD'), press('Backspace'), press('Backspace')],
            { waits: opening, story: '12' },
        ],
        [
            'arrow keys type nothing and leave the story as it is',
            [type('1'), press('ArrowUp'), press('ArrowDown'), press('PageUp'), type('2'), press('Enter')],
            { waits: opening, story: '12' },
        ],
        [
            'Enter on an empty field sends an empty line',
            [press('Enter'), type('2'), press('Enter')],
            { waits: tornApart, story: '' },
        ],
        [
            "an Enter that a phone's keyboard sends as its own key submits the field",
            [type('2'), { submit: true }],
            { waits: tornApart },
        ],
        [
            'keys typed after a click into the story go into the field',
            [click('#story'), type('2'), press('Enter')],
            { waits: tornApart },
        ],
        [
            'a blank is typed',
            [type('2 x'), press('Enter')],
            { waits: tornApart },
        ],
        [
            'Ctrl+D hands a typed line over and the game goes on',
            [type('2'), chord('KeyD'), press('Enter')],
            { waits: tornApart },
        ],
        [
            'AltGr (Ctrl+Alt) with D is no Ctrl+D: the line stays in the field',
            [type('1'), chord('KeyD', ['Alt'])],
            { waits: opening, field: '1' },
        ],
        [
            'Enter on a focused button presses it and sends nothing: the ending still waits',
            [type('2'), press('Enter'), { settle: 'waits' }, { focus: '#show-keys' }, press('Enter')],
            { waits: tornApart },
        ],
        [
            'a digit typed with the focus on a button goes into the field',
            [{ focus: '#larger' }, type('2'), press('Enter')],
            { waits: tornApart },
        ],
        [
            'after a paste of three answers, only the answers of the prompt waited at are live',
            [pasted('0\n0\n0\n')],
            { waits: opening, live: 3 },
        ],
        [
            'a line typed while a long paste is fed in waits behind it',
            [pasted({ first: ' ', size: 1024, times: 4096, last: '1\n' }), type('2'), press('Enter')],
            { waits: afterOneTwo, note: 'Ввод длиннее 100\u00a0000 знаков: место в игре больше не сохраняется.' },
        ],
        [
            'once the run is over, Ctrl+A, Ctrl+C, Ctrl+V and modifiers alone start nothing',
            [type('abc'), press('Enter'), { settle: 'over' }, chord('KeyA'), chord('KeyC'), chord('KeyV'),
             press('Shift'), press('Control'), press('Alt')],
            { status: 106, meaning: 'не номер ответа' },
        ],
        [
            'Ctrl+D on an empty line ends the input',
            [chord('KeyD')],
            { status: 0 },
        ],
        [
            'the key that starts a new run is not typed into it',
            [type('abc'), press('Enter'), { settle: 'over' }, type('2'), press('Enter')],
            { waits: opening, fresh: true },
        ],
        [
            'a new run after the end of input reads on',
            [chord('KeyD'), { settle: 'over' }, type('x')],
            { waits: opening, fresh: true },
        ],
        [
            'Ctrl+C in the middle of a scene ends the run with no report',
            [type('1'), press('Enter'), chord('KeyC')],
            { status: 130, meaning: 'прервано клавишами Ctrl+C', report: false },
        ],
        [
            'Ctrl+C with text selected copies and the run goes on',
            [type('12'), { select: true }, chord('KeyC'), press('End'), press('Backspace'), press('Enter')],
            { waits: '3. ПОЙТИ НАКОНЕЦ ЗА МАТЬ ИХ ВОДОЙ И ЕДОЙ' },
        ],
        [
            'a new game in the middle of a scene ends the run at once',
            [type('1'), press('Enter'), type('2'), click('#new-run'), press('Enter')],
            { waits: opening, fresh: true },
        ],
        [
            'a new game once the run is over',
            [type('abc'), press('Enter'), { settle: 'over' }, click('#new-run'), type('2'), press('Enter')],
            { waits: tornApart },
        ],
    ];
    for (const [name, keys, expected] of keyCases) {
        await keyCase(name, keys, expected).catch((error) =>
            fail(`keys: ${name} (${kind}): ${error.message}`),
        );
    }
    async function keyCase(name, keys, expected) {
        const { page, problems, screen, lines, status, state, shows, settled, waitFor, chord, paste } = await open(browser, page_file);
        await shows(opening);
        await settled();
        const storyBefore = (await screen()).split('\n');
        for (const key of keys) {
            if (key.type) await page.keyboard.type(key.type);
            if (key.press) await page.keyboard.press(key.press);
            if (key.chord) await chord(key.chord, key.also);
            if (key.focus) await page.focus(key.focus);
            if (key.paste) await paste(key.paste);
            if (key.click) await page.click(key.click);
            if (key.settle) await waitFor(`the run ${key.settle}`, async () => (await state()) === key.settle);
            if (key.select) await page.$eval('#answer', (field) => field.select());
            if (key.submit) await page.$eval('#answer', (field) => field.form.requestSubmit());
        }
        await settled();
        const what = `${name} (${kind})`;
        if ('status' in expected) {
            const want = expected.meaning
                ? ended(expected.status, expected.meaning)
                : `Игра окончена, код выхода ${expected.status}.`;
            await waitFor(`"${want}"`, async () => (await status()) === want);
            if (expected.report === false && (await screen()).includes('Runtime error')) {
                fail('a report was written');
            }
        } else {
            const got = await lines();
            if ((await state()) !== 'waits' || (await status()) !== (expected.note ?? '') || got.at(-1) !== expected.waits) {
                fail(
                    `the game is ${await state()} ("${await status()}") after\n` +
                        `${got.slice(-3).join('\n')}\nnot waiting after "${expected.waits}"`,
                );
            }
            // A new run starts on a clear page: its opening scene once.
            if (expected.fresh && got.filter((line) => line === opening).length !== 1) {
                fail(`not one opening scene in\n${got.join('\n')}`);
            }
        }
        // The live answers: the last lines of the story, and no other.
        if ('live' in expected) {
            const live = await page.$$eval('#story > .line', (all) =>
                all.map((line, at) => (line.tagName === 'BUTTON' && !line.disabled ? all.length - at : 0)).filter((from) => from > 0));
            if (live.join(' ') !== [...Array(expected.live).keys()].map((i) => expected.live - i).join(' ')) {
                fail(`the live answers are the story's lines ${live.join(', ')} from its end`);
            }
        }
        if ('field' in expected) {
            const field = await page.$eval('#answer', (element) => element.value);
            if (field !== expected.field) fail(`the field holds "${field}", not "${expected.field}"`);
        }
        // The story so far stays as it was, with the line typed echoed
        // after it as it went to the game.
        if ('story' in expected) {
            const after = (await screen()).split('\n');
            if (after.slice(0, storyBefore.length).join('\n') !== storyBefore.join('\n') ||
                after[storyBefore.length] !== expected.story) {
                fail(`the story after the opening is\n${after.slice(storyBefore.length - 1).join('\n')}\nnot "${expected.story}"`);
            }
        }
        if (problems.length > 0) fail(`errors on the page: ${problems.join('\n')}`);
        console.log(`keys: ${what}`);
        await page.close();
    }

    // Pastes, then (where the game still reads) the end of input: the page
    // takes all of it and shows all the game writes, so the run ends as
    // node's runner of the same module ends with the same input, with the
    // same last lines; a new game then plays.
    // The 10 MB ones are fed in with no task of the page over 100 ms. Where
    // the run writes fewer lines than the page keeps (1,000, the echoes
    // among them), the page shows every one ("whole").
    const line = (first, size) => first + ' '.repeat(size - first.length - 1) + '\n';
    const pasteCases = [
        ['a line of 128 KB', '7'.repeat(1 << 17) + '\n', false],
        ['a line of 128 KB after an answer', line('2', 1 << 17), true],
        ['130 KiB of blank lines, then abc', line(' ', 1024).repeat(130) + 'abc\n', false, 0, 'whole'],
        // Given faster than the game reads it: the input grows with bytes
        // still unread, and every answer is in the saved text.
        ['11,000 answers 0, 100 KiB of blank lines, abc', '0\n'.repeat(11000) + line(' ', 1024).repeat(100) + 'abc\n', false],
        ['60 answers 0', '0\n'.repeat(60), true, 0, 'whole'],
        ['1 MB of answers 0', '0\n'.repeat(1 << 19), true],
        ['10,240 lines of 1 KB', { first: '2', size: 1024, times: 10240 }, true, 100],
        ['a line of 10 MB', { first: '2', size: 10 << 20, times: 1 }, true, 100],
    ];
    for (const [name, text, endInput, longestAllowed, shownWhole] of pasteCases) {
        const expected = played(runner, typeof text === 'string' ? text : line(text.first, text.size).repeat(text.times));
        const { page, problems, lines, status, state, shows, settled, waitFor, chord, paste, saved, watchTasks, longestTask } =
            await open(browser, page_file);
        await shows(opening);
        await settled();
        const watched = longestAllowed ? await watchTasks() : null;
        const started = Date.now();
        await paste(text);
        if (endInput) await chord('KeyD');
        const over = async () => (await state()) === 'over';
        await waitFor(`the end of the run after ${name}`, over, shownWhole ? 30 : 240);
        const seconds = (Date.now() - started) / 1000;
        // The page's log keeps the last lines only, as does the runner's tail.
        const got = (await lines()).slice(-expected.lines.length);
        const tail = expected.lines.slice(-got.length);
        if (!(await status()).startsWith(`Игра окончена, код выхода ${expected.status}`)) {
            fail(`${name}: the page shows "${await status()}", the runner ends with ${expected.status}`);
        }
        if (shownWhole && got.length !== expected.lines.length) {
            fail(`${name}: the page keeps ${got.length} of the runner's ${expected.lines.length} lines`);
        }
        if (got.length < 8 || got.join('\n') !== tail.join('\n')) {
            fail(`${name}: the page ends with\n${got.slice(-8).join('\n')}\nthe runner with\n${tail.slice(-8).join('\n')}`);
        }
        await shows(expected.lines.at(-1));
        // The saved text is the runner's output, whole up to its bound, and
        // past it the output's last characters from a line's start.
        const file = (await saved()).text;
        const whole = expected.text;
        const savedBound = 1 << 22;
        if (whole.length <= savedBound ? file !== whole :
            !(whole.endsWith(file) && whole[whole.length - file.length - 1] === '\n' &&
              file.length <= savedBound && file.length > savedBound - 4096)) {
            fail(`${name}: the saved text is ${file.length} characters of the runner's ${whole.length}, not its end`);
        }
        let tasks = '';
        if (longestAllowed) {
            const longest = await longestTask();
            if (longest > longestAllowed) fail(`${name}: a task of ${longest.toFixed(0)} ms (by ${watched})`);
            tasks = `, its longest task ${longest.toFixed(0)} ms by ${watched}`;
        }
        if (problems.length > 0) fail(`${name}: errors on the page: ${problems.join('\n')}`);
        await page.click('#new-run');
        await shows(opening);
        await page.keyboard.type('2');
        await page.keyboard.press('Enter');
        await shows(tornApart);
        console.log(
            `paste: ${name} ends with status ${expected.status} as the runner's does, ` +
                `saved ${file.length} characters of its ${whole.length}, ` +
                `in ${seconds.toFixed(1)} s${tasks} (${kind})`,
        );
        await page.close();
    }

    // A fault of the page itself, here its decoder failing under a write:
    // the run still ends, with a status that says so, and a new game plays.
    {
        const { page, problems, status, state, shows, settled, waitFor } = await open(browser, page_file);
        await shows(opening);
        await settled();
        await page.evaluate(() => {
            window.realDecode = TextDecoder.prototype.decode;
            TextDecoder.prototype.decode = () => {
                throw new Error('staged fault');
            };
        });
        await page.keyboard.type('2');
        await page.keyboard.press('Enter');
        await waitFor('the end of the run', async () => (await state()) === 'over');
        if ((await status()) !== 'Игра прервана. Сбой страницы: staged fault.') {
            fail(`after a fault of the page: "${await status()}"`);
        }
        await page.evaluate(() => (TextDecoder.prototype.decode = window.realDecode));
        await page.click('#new-run');
        await shows(opening);
        await page.keyboard.type('2');
        await page.keyboard.press('Enter');
        await shows(tornApart);
        if (problems.length > 0) fail(`errors on the page: ${problems.join('\n')}`);
        console.log(`a fault of the page ends the run with a status, and a new game plays (${kind})`);
    }
} finally {
    await browser.close();
}
