// How soon the page shows its first scene: the time from the page's load
// event to the moment the game first waits for the player with the opening
// scene on screen (the page's performance mark "tyrymbum-first-scene"), in
// headless Chromium, over fresh tabs. A figure, not a test.
//   node bench/page_load.mjs BUILD/tyrymbum.html [RUNS]
import { launch } from '../tests/web/browser.mjs';

import path from 'node:path';
import { pathToFileURL } from 'node:url';

const file = path.resolve(process.argv[2] ?? 'build-web/tyrymbum.html');
const runs = Number(process.argv[3] ?? 20);
const browser = await launch('chromium', file);
const figures = [];
try {
    for (let run = 0; run < runs; ++run) {
        const page = await browser.newPage();
        await page.goto(pathToFileURL(file).href, { waitUntil: 'load' });
        await page.waitForFunction(() => performance.getEntriesByName('tyrymbum-first-scene').length > 0);
        figures.push(
            await page.evaluate(() => {
                const [navigation] = performance.getEntriesByType('navigation');
                const [scene] = performance.getEntriesByName('tyrymbum-first-scene');
                return { load: navigation.loadEventStart, scene: scene.startTime };
            }),
        );
        await page.close();
    }
} finally {
    await browser.close();
}
const after = figures.map(({ load, scene }) => scene - load).sort((a, b) => a - b);
const at = (share) => after[Math.min(after.length - 1, Math.floor(share * after.length))];
console.log(
    `first scene after the load event, ${runs} loads: median ${at(0.5).toFixed(1)} ms, ` +
        `slowest ${after.at(-1).toFixed(1)} ms (load event at ${figures.map((f) => f.load.toFixed(0)).join(' ')} ms)`,
);
