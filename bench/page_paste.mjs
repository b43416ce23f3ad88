// How the page takes a 1 MB paste (524,288 answers 0, then the end of
// input), against node's runner of the same module on the same input (its
// output to /dev/null): the time from the paste to the page showing the run
// over, the longest task of the page by Chromium's long-task observer (which
// sees only tasks of 50 ms or more: 0 is none), and the page's JavaScript
// heap before the paste and after it (each after a garbage collection; the
// saved text's bytes, up to 8 MiB, are outside it), in headless Chromium,
// over fresh tabs. Figures, not a test.
//   node bench/page_paste.mjs BUILD/tyrymbum.html [RUNS]
import { launch, open } from '../tests/web/browser.mjs';

import { spawnSync } from 'node:child_process';
import path from 'node:path';

const file = path.resolve(process.argv[2] ?? 'build-web/tyrymbum.html');
const runs = Number(process.argv[3] ?? 5);
const input = '0\n'.repeat(1 << 19);
const runner = file.replace(/\.html$/, '.mjs');
const median = (figures) => [...figures].sort((a, b) => a - b)[Math.floor(figures.length / 2)];

const runnerTimes = [];
for (let run = 0; run < runs; ++run) {
    const started = process.hrtime.bigint();
    spawnSync(process.execPath, [runner], { input, stdio: ['pipe', 'ignore', 'ignore'] });
    runnerTimes.push(Number(process.hrtime.bigint() - started) / 1e6);
}

const browser = await launch('chromium', file);
const pageTimes = [];
const longest = [];
const heaps = [];
try {
    for (let run = 0; run < runs; ++run) {
        const { page, shows, settled, state, paste, chord, watchTasks, longestTask } = await open(browser, file);
        await shows('3. Поймать вайфай.');
        await settled();
        const session = await page.createCDPSession();
        const heap = async () => {
            await session.send('HeapProfiler.collectGarbage');
            return (await session.send('Runtime.getHeapUsage')).usedSize;
        };
        const before = await heap();
        await watchTasks();
        const started = Date.now();
        // Made in the page (the same text as `input`): a 1 MB argument of
        // the DevTools protocol would be a long task of its own.
        await paste({ first: '0', size: 2, times: 1 << 19 });
        await chord('KeyD');
        await page.waitForFunction(() => document.getElementById('game').dataset.state === 'over', {
            timeout: 240000,
            polling: 10,
        });
        pageTimes.push(Date.now() - started);
        longest.push(await longestTask());
        heaps.push([before, await heap()]);
        if ((await state()) !== 'over') throw new Error('the run is not over');
        await page.close();
    }
} finally {
    await browser.close();
}
const mb = (bytes) => (bytes / (1 << 20)).toFixed(1);
console.log(
    `1 MB paste, ${runs} runs: page median ${median(pageTimes).toFixed(0)} ms, ` +
        `runner median ${median(runnerTimes).toFixed(0)} ms (${(median(pageTimes) / median(runnerTimes)).toFixed(2)}x); ` +
        `longest task ${Math.max(...longest).toFixed(0)} ms (median ${median(longest).toFixed(0)}); ` +
        `heap before/after ${heaps.map(([b, a]) => `${mb(b)}/${mb(a)}`).join(' ')} MB`,
);
