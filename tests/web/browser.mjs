// A page of the web build in a headless browser, for the page tests:
// Chromium (CHROMIUM, or chromium on the PATH) or Firefox (FIREFOX, or
// firefox-esr or firefox on the PATH), driven by puppeteer-core.
import puppeteer from 'puppeteer-core';

import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const found = (names) =>
    execFileSync('sh', ['-c', `command -v ${names} | head -n 1`], { encoding: 'utf8' }).trim();

// The folder of a test's own files, beside the page it opens in the build
// tree: what the browser downloads, and its home folder, so that nothing of
// a test lands in the player's.
export function filesOf(page_file, kind) {
    const script = path.basename(process.argv[1] ?? 'browser', '.mjs');
    const folder = path.join(path.dirname(path.resolve(page_file)), 'test-files', `${script}-${kind}`);
    const downloads = path.join(folder, 'downloads');
    const home = path.join(folder, 'home');
    fs.rmSync(folder, { recursive: true, force: true });
    fs.mkdirSync(downloads, { recursive: true });
    fs.mkdirSync(home, { recursive: true });
    return { downloads, home };
}

// Launches the browser `kind` for the page `page_file`, its downloads and its
// home folder in the test's own folder (filesOf); the browser's `downloads`
// names the folder.
export async function launch(kind, page_file) {
    const { downloads, home } = filesOf(page_file, kind);
    const env = { ...process.env, HOME: home, XDG_CONFIG_HOME: home, XDG_CACHE_HOME: home, XDG_DATA_HOME: home };
    if (kind === 'firefox') {
        const browser = await puppeteer.launch({
            browser: 'firefox',
            executablePath: process.env.FIREFOX || found('firefox-esr firefox'),
            headless: true,
            env,
            extraPrefsFirefox: {
                'browser.download.folderList': 2,
                'browser.download.dir': downloads,
                'browser.download.useDownloadDir': true,
                'browser.download.always_ask_before_handling_new_types': false,
            },
        });
        return Object.assign(browser, { downloads });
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
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || found('chromium'),
        headless: true,
        args,
        env,
        downloadBehavior: { policy: 'allow', downloadPath: downloads },
    });
    return Object.assign(browser, { downloads });
}

export const fail = (message) => {
    throw new Error(message);
};

// Opens `file` in a new tab of `browser`, at the window size `view` (with
// `touch` a phone's screen, where the browser can pretend one); gives what
// its story and its status line show, and waits on them. Each tab is a
// player of its own: what a page keeps (its place, its endings) is kept
// for that tab alone, and its downloads go where the browser's do; or,
// given a `context` of the test's own, the same player as in its other tabs.
// A `preload` function runs in every document the tab opens, before its own.
export async function open(browser, file, view = { width: 900, height: 720 }, { context: reused, preload } = {}) {
    const context =
        reused ??
        (await browser.createBrowserContext(
            browser.downloads ? { downloadBehavior: { policy: 'allow', downloadPath: browser.downloads } } : {},
        ));
    const page = await context.newPage();
    if (reused === undefined) page.once('close', () => context.close().catch(() => {}));
    if (preload) await page.evaluateOnNewDocument(preload);
    const { touch = false, ...size } = view;
    await page.setViewport(touch ? { ...size, hasTouch: true, isMobile: true } : size);
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    // The page is one file that works offline: it fetches nothing else.
    page.on('request', (request) => {
        if (!/^(file|data|blob):/.test(request.url())) problems.push(`fetched ${request.url()}`);
    });
    await page.goto(pathToFileURL(file).href);
    // The story as shown, one element a line (the game's, and the echo of
    // what was typed; an answer over several lines, a line each part),
    // without what is there for speech alone.
    const shownLines = (withEcho) =>
        page.evaluate(
            (withEcho) =>
                [...document.querySelectorAll('#story > .line')]
                    .filter((line) => withEcho || !line.classList.contains('echo'))
                    .flatMap((line) =>
                        line.querySelector(':scope > .part')
                            ? [...line.children].map((part) => part.textContent)
                            : [
                                  [...line.childNodes]
                                      .filter((node) => !node.classList?.contains('spoken'))
                                      .map((node) => node.textContent)
                                      .join(''),
                              ],
                    ),
            withEcho,
        );
    const screen = async () => (await shownLines(true)).join('\n');
    // The game's own lines, blank ones left out.
    const lines = async () => (await shownLines(false)).filter((line) => line.trim() !== '');
    const status = () => page.$eval('#status', (element) => element.textContent);
    const state = () => page.$eval('#game', (element) => element.dataset.state);
    async function waitFor(what, test, seconds = 10) {
        for (let i = 0; i < seconds * 10; ++i) {
            if (await test()) return;
            await new Promise((resolve) => setTimeout(resolve, 100));
        }
        fail(`the page never showed ${what}:\n${await screen()}\nstatus: ${await status()}\n${problems.join('\n')}`);
    }
    const shows = async (text) => waitFor(`"${text}"`, async () => (await screen()).includes(text));
    // Until the game waits for the player or is over.
    const settled = (seconds) =>
        waitFor('the game waiting or over', async () => ['waits', 'over'].includes(await state()), seconds);
    // A key with Control held, as a terminal's Ctrl+D or Ctrl+C, and with
    // the modifiers `also` (Alt: with Control, what AltGr is on Windows).
    async function chord(key, also = []) {
        for (const modifier of ['Control', ...also]) await page.keyboard.down(modifier);
        await page.keyboard.press(key);
        for (const modifier of ['Control', ...also].reverse()) await page.keyboard.up(modifier);
    }
    // Text pasted into the field as the browser hands a paste over: the
    // text, or (made in the page) `times` lines of `size` bytes, each `first`
    // and then blanks, and then `last`.
    const paste = (text) =>
        page.evaluate((made) => {
            const text =
                typeof made === 'string'
                    ? made
                    : `${made.first}${' '.repeat(made.size - made.first.length - 1)}\n`.repeat(made.times) +
                      (made.last ?? '');
            const event = new Event('paste', { bubbles: true, cancelable: true });
            Object.defineProperty(event, 'clipboardData', { value: { getData: () => text } });
            document.getElementById('answer').dispatchEvent(event);
        }, text);
    // From now on, the longest task of the page in milliseconds: as the
    // browser's long-task observer sees them where it has one, else as the
    // longest gap between the turns of a 10 ms timer, less its 10 ms.
    const watchTasks = () =>
        page.evaluate(() => {
            window.longestTask = 0;
            if (PerformanceObserver.supportedEntryTypes?.includes('longtask')) {
                new PerformanceObserver((list) => {
                    for (const entry of list.getEntries()) {
                        window.longestTask = Math.max(window.longestTask, entry.duration);
                    }
                }).observe({ type: 'longtask' });
                return 'long-task observer';
            }
            let last = performance.now();
            setInterval(() => {
                const now = performance.now();
                window.longestTask = Math.max(window.longestTask, now - last - 10);
                last = now;
            }, 10);
            return 'timer';
        });
    const longestTask = () => page.evaluate(() => window.longestTask);
    // The text that "Сохранить текст" saves, and the file's name.
    const saved = async () => {
        await page.evaluate(() => {
            const make = URL.createObjectURL;
            URL.createObjectURL = (blob) => {
                window.savedBlob = blob;
                return make(blob);
            };
            window.savedName = null;
            document.addEventListener('click', (event) => (window.savedName = event.target.download ?? null), {
                capture: true,
                once: false,
            });
        });
        await page.click('#save');
        return page.evaluate(async () => ({
            text: await window.savedBlob.text(),
            type: window.savedBlob.type,
            name: window.savedName,
        }));
    };
    return {
        page,
        context,
        problems,
        screen,
        lines,
        status,
        state,
        waitFor,
        shows,
        settled,
        chord,
        paste,
        saved,
        watchTasks,
        longestTask,
    };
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

// What the runner of the same module, started as a program (its first line
// starts node), does with `input`: its status and the lines it writes
// (standard output, then standard error), as the page's story holds them
// (of a long output, only its last lines), and the whole of its text
// decoded.
export function played(runner, input) {
    const run = spawnSync(runner, [], { input, maxBuffer: 1 << 28 });
    const decoder = new TextDecoder('ibm866');
    const lines = (bytes) => {
        const tail = 1 << 16;
        const all = decoder.decode(bytes.subarray(-tail)).split('\n');
        return (bytes.length > tail ? all.slice(1) : all)
            .map((line) => line.replace(/\r/g, ''))
            .filter((line) => line.trim() !== '');
    };
    return {
        status: run.status,
        lines: [...lines(run.stdout), ...lines(run.stderr)],
        text: decoder.decode(run.stdout) + decoder.decode(run.stderr),
    };
}
