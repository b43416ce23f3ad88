// The web page as a player meets it: opened from disk in headless Chromium
// (CHROMIUM, or chromium on the PATH), played by keyboard. The opening scene
// shows in Cyrillic, 2 and Enter lead to the ending it names, "abc" ends the
// game with the 106 report in the colour of standard error and the exit
// status shown, a key starts a new run, and Ctrl+D at its first prompt ends
// it quietly. A screenshot of the page is saved beside it.
//   node check_page.mjs BUILD/tyrymbum.html
import puppeteer from 'puppeteer-core';

import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const page_file = path.resolve(process.argv[2]);
const screenshot = page_file.replace(/\.html$/, '.png');
const chromium =
    process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

const args = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
];
// Chromium's sandbox cannot start as root; a player's browser keeps it.
if (process.getuid?.() === 0) {
    args.push('--no-sandbox');
}

const fail = (message) => {
    throw new Error(message);
};

const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 900, height: 720 });
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await page.goto(pathToFileURL(page_file).href);

    const screen = () =>
        page.evaluate(() =>
            [...document.querySelectorAll('.xterm-rows > div')].map((row) => row.textContent).join('\n'),
        );
    const status = () => page.$eval('#status', (element) => element.textContent);
    async function waitFor(what, test) {
        for (let i = 0; i < 100; ++i) {
            if (await test()) return;
            await new Promise((resolve) => setTimeout(resolve, 100));
        }
        fail(`the page never showed ${what}:\n${await screen()}\nstatus: ${await status()}\n${problems.join('\n')}`);
    }
    const shows = async (text) => waitFor(`"${text}"`, async () => (await screen()).includes(text));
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
    // Standard error is drawn in a colour of its own.
    const reportColoured = await page.evaluate(() =>
        [...document.querySelectorAll('.xterm-rows span')].some(
            (span) => span.textContent.includes('Runtime error 106') && /xterm-fg-/.test(span.className),
        ),
    );
    if (!reportColoured) fail('the report is not coloured as standard error');
    await page.screenshot({ path: screenshot });
    console.log(`"abc" ends the game with the 106 report and its exit status; screenshot ${screenshot}`);

    await page.keyboard.press('Space');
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
