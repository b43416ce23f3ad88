// How soon a kept place of 1,000 answers is back on screen: the time from the
// page's load event to the moment the game waits at the end of the place
// given again (the page's performance mark "tyrymbum-place-back"), in
// headless Chromium, over fresh tabs. The place: an ending and its pause,
// 500 times over. A figure, not a test.
//   node bench/page_place.mjs BUILD/tyrymbum.html [RUNS]
import { launch, open } from '../tests/web/browser.mjs';

import path from 'node:path';

const file = path.resolve(process.argv[2] ?? 'build-web/tyrymbum.html');
const runs = Number(process.argv[3] ?? 10);
const answers = 1000;
const sent = Array.from({ length: answers }, (_, at) => ({ text: at % 2 === 0 ? '2' : '', lineEnd: true }));
const browser = await launch('chromium', file);
const figures = [];
try {
    for (let run = 0; run < runs; ++run) {
        const { page, lines } = await open(browser, file);
        await page.evaluate((place) => localStorage.setItem('tyrymbum.place', place), JSON.stringify({ version: 1, sent }));
        await page.reload({ waitUntil: 'load' });
        await page.waitForFunction(() => performance.getEntriesByName('tyrymbum-place-back').length > 0, { timeout: 60000 });
        figures.push(
            await page.evaluate(() => {
                const [navigation] = performance.getEntriesByType('navigation');
                const [back] = performance.getEntriesByName('tyrymbum-place-back');
                return back.startTime - navigation.loadEventStart;
            }),
        );
        const shown = await lines();
        if (!shown.at(-1).startsWith('3. ')) throw new Error(`the place ends with "${shown.at(-1)}"`);
        await page.close();
    }
} finally {
    await browser.close();
}
figures.sort((a, b) => a - b);
console.log(
    `a place of ${answers} answers back after the load event, ${runs} loads: ` +
        `median ${figures[Math.floor(runs / 2)].toFixed(1)} ms, slowest ${figures.at(-1).toFixed(1)} ms`,
);
