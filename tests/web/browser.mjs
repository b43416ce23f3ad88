// A page of the web build in a headless browser, for the page tests:
// Chromium (CHROMIUM, or chromium on the PATH) or Firefox (FIREFOX, or
// firefox-esr or firefox on the PATH), driven by puppeteer-core.
import puppeteer from 'puppeteer-core';

import { execFileSync } from 'node:child_process';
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

// Opens `file` in a new tab of `browser`; gives what its terminal and status
// line show, and a wait for a condition on them.
export async function open(browser, file) {
    const page = await browser.newPage();
    await page.setViewport({ width: 900, height: 720 });
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await page.goto(pathToFileURL(file).href);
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
    return { page, problems, screen, status, waitFor, shows };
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
