// The web page as a player meets it: opened from disk in headless Chromium
// or Firefox, played by keyboard. The opening scene
// shows in Cyrillic, 2 and Enter lead to the ending it names, "abc" ends the
// game with the 106 report in the colour of standard error and the exit
// status shown, a key starts a new run, and Ctrl+D at its first prompt ends
// it quietly. Chromium saves a screenshot of the page beside it.
//   node check_page.mjs BUILD/tyrymbum.html [chromium|firefox]
import { fail, launch, open, reportOn } from './browser.mjs';

import path from 'node:path';

const page_file = path.resolve(process.argv[2]);
const kind = process.argv[3] ?? 'chromium';
const screenshot = kind === 'chromium' ? page_file.replace(/\.html$/, '.png') : null;

const browser = await launch(kind);
try {
    const { page, problems, screen, status, waitFor, shows } = await open(browser, page_file);
    const count = async (text) => (await screen()).split(text).length - 1;

    await shows('Тьма, сумрак и безвайфаище.');
    await shows('3. Поймать вайфай.');
    console.log('the opening scene shows in Cyrillic');

    await page.keyboard.type('2');
    await page.keyboard.press('Enter');
    await shows('Тебя разорвало от нежелания вспоминать что было вчера, ага.');
    console.log('2 and Enter lead to the ending torn_apart');

    // The ending pauses; Enter goes on to the opening scene again.
    const openings = await count('3. Поймать вайфай.');
    await page.keyboard.press('Enter');
    await waitFor('the opening scene again', async () => (await count('3. Поймать вайфай.')) > openings);
    await page.keyboard.type('abc');
    await page.keyboard.press('Enter');
    await shows('Runtime error 106 at $');
    await waitFor('the exit status 106', async () => (await status()).includes('106'));
    // (The terminal draws a moment later; its line of the end follows the report.)
    await shows('Игра окончена, код выхода 106.');
    // The report names where the error was found and the frames on the way
    // out, from the engine's stack trace: read_choice, game_main, start_main.
    const report = reportOn(await screen());
    if (report === null || report.length !== 4 || report[0].endsWith('$00000000')) {
        fail(`the report is not whole: ${report?.join(' | ')}`);
    }
    // Standard error is drawn in a colour of its own.
    const reportColoured = await page.evaluate(() =>
        [...document.querySelectorAll('.xterm-rows span')].some(
            (span) => span.textContent.includes('Runtime error 106') && /xterm-fg-/.test(span.className),
        ),
    );
    if (!reportColoured) fail('the report is not coloured as standard error');
    if (screenshot !== null) {
        await page.screenshot({ path: screenshot });
    }
    console.log(`"abc" ends the game with the 106 report and its exit status (${kind})`);

    await page.keyboard.press('Enter');
    await waitFor('a new run', async () => (await status()) === '');
    await shows('3. Поймать вайфай.');
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyD');
    await page.keyboard.up('Control');
    await waitFor('the exit status 0', async () => (await status()).includes('код выхода 0'));
    if ((await screen()).includes('Runtime error')) fail('Ctrl+D wrote a report');
    console.log('a key starts a new run, and Ctrl+D at its prompt ends it quietly');
    if (problems.length > 0) fail(`errors on the page: ${problems.join('\n')}`);
} finally {
    await browser.close();
}
