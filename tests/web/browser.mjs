// A page of the web build in a headless browser, for the page tests:
// Chromium (CHROMIUM, or chromium on the PATH) or Firefox (FIREFOX, or
// firefox-esr or firefox on the PATH), driven by puppeteer-core.
import puppeteer from 'puppeteer-core';

import { execFileSync, spawnSync } from 'node:child_process';
import { pathToFileURL } from 'node:url';

const found = (names) =>
    execFileSync('sh', ['-c', `command -v ${names} | head -n 1`], { encoding: 'utf8' }).trim();

export async function launch(kind) {
    if (kind === 'firefox') {
        return puppeteer.launch({
            browser: 'firefox',
            executablePath: process.env.FIREFOX || found('firefox-esr firefox'),
            headless: true,
        });
    }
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
    return puppeteer.launch({ executablePath: process.env.CHROMIUM || found('chromium'), headless: true, args });
}

export const fail = (message) => {
    throw new Error(message);
};

// Opens `file` in a new tab of `browser`, at the window size `view` (with
// `touch` a phone's screen, where the browser can pretend one); gives what
// its terminal, its log of the game's lines and its status line show, and
// waits on them.
export async function open(browser, file, view = { width: 900, height: 720 }) {
    const page = await browser.newPage();
    const { touch = false, ...size } = view;
    await page.setViewport(touch ? { ...size, hasTouch: true, isMobile: true } : size);
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    // The page is one file that works offline: it fetches nothing else.
    page.on('request', (request) => {
        if (!/^(file|data|blob):/.test(request.url())) problems.push(`fetched ${request.url()}`);
    });
    await page.goto(pathToFileURL(file).href);
    // The rows the terminal shows, one a line as drawn (a long line wraps
    // over several).
    const screen = () =>
        page.evaluate(() =>
            [...document.querySelectorAll('.xterm-rows > div')].map((row) => row.textContent).join('\n'),
        );
    // The game's lines as a screen reader gets them.
    const lines = () => page.$$eval('#transcript p', (all) => all.map((line) => line.textContent));
    const status = () => page.$eval('#status', (element) => element.textContent);
    const state = () => page.$eval('#game', (element) => element.dataset.state);
    async function waitFor(what, test, seconds = 10) {
        for (let i = 0; i < seconds * 10; ++i) {
            if (await test()) return;
            await new Promise((resolve) => setTimeout(resolve, 100));
        }
        fail(`the page never showed ${what}:\n${await screen()}\nstatus: ${await status()}\n${problems.join('\n')}`);
    }
    // The rows joined, so that a line wrapped at the terminal's width is
    // found whole.
    const shows = async (text) =>
        waitFor(`"${text}"`, async () => (await screen()).replace(/\n/g, '').includes(text));
    // Until the game waits for the player or is over.
    const settled = (seconds) =>
        waitFor('the game waiting or over', async () => ['waits', 'over'].includes(await state()), seconds);
    // A key with Control held, as a terminal's Ctrl+D or Ctrl+C.
    async function chord(key) {
        await page.keyboard.down('Control');
        await page.keyboard.press(key);
        await page.keyboard.up('Control');
    }
    // Text pasted into the terminal as the browser hands a paste over.
    const paste = (text) =>
        page.evaluate((text) => {
            const event = new Event('paste', { bubbles: true, cancelable: true });
            Object.defineProperty(event, 'clipboardData', { value: { getData: () => text } });
            document.querySelector('.xterm-helper-textarea').dispatchEvent(event);
        }, text);
    return { page, problems, screen, lines, status, state, waitFor, shows, settled, chord, paste };
}

// The report on a screen: its lines from "Runtime error", as written.
export function reportOn(screen) {
    const lines = screen.split('\n');
    const first = lines.findIndex((line) => line.startsWith('Runtime error '));
    if (first < 0) return null;
    const report = [lines[first].trimEnd()];
    for (const line of lines.slice(first + 1)) {
        if (!/^ {2}\$[0-9A-F]{8}\s*$/.test(line)) break;
        report.push(line.trimEnd());
    }
    return report;
}

// What node's runner of the same module does with `input`: its status and
// the lines it writes (standard output, then standard error), as the
// page's log holds them; of a long output, only its last lines.
export function played(runner, input) {
    const run = spawnSync(process.execPath, [runner], { input, maxBuffer: 1 << 28 });
    const decoder = new TextDecoder('ibm866');
    const lines = (bytes) => {
        const tail = 1 << 16;
        const all = decoder.decode(bytes.subarray(-tail)).split('\n');
        return (bytes.length > tail ? all.slice(1) : all)
            .map((line) => line.replace(/\r/g, ''))
            .filter((line) => line.trim() !== '');
    };
    return { status: run.status, lines: [...lines(run.stdout), ...lines(run.stderr)] };
}
