// The traps on a page, in Chromium or Firefox: the web fault program's page
// reports each trap exactly as node's runner of the same module does, with
// the same error number, addresses and frames, and shows the same status
// with its meaning.
//   node check_fault_page.mjs BUILD/fault_program.html chromium|firefox
import { fail, launch, open, reportOn } from './browser.mjs';

import { spawnSync } from 'node:child_process';
import path from 'node:path';

const page_file = path.resolve(process.argv[2]);
const kind = process.argv[3] ?? 'chromium';
const runner = page_file.replace(/\.html$/, '.mjs');

// Division by zero, an access out of bounds, both stacks run out, an
// unreachable instruction, a call through a null pointer, both overflows.
const answers = ['1', '2', '3', '4', '7', '9', '12', '13'];

const browser = await launch(kind, page_file);
try {
    for (const answer of answers) {
        const expected = spawnSync(runner, [], { input: `${answer}\n` });
        const want = expected.stderr.toString().split(/\r?\n/).filter((line) => line !== '');
        const { page, screen, status, waitFor } = await open(browser, page_file);
        await page.keyboard.type(answer);
        await page.keyboard.press('Enter');
        await waitFor(`the end of case ${answer}`, async () => (await status()).startsWith('Игра окончена'));
        const got = reportOn(await screen());
        if (got === null || got.join('\n') !== want.join('\n')) {
            fail(`case ${answer}: the page reports\n${got?.join('\n')}\nthe runner\n${want.join('\n')}`);
        }
        // The status, and what it means in words.
        if (!new RegExp(`^Игра окончена, код выхода ${expected.status}: [а-яё].*\\.$`).test(await status())) {
            fail(`case ${answer}: the page shows "${await status()}", the runner ends with ${expected.status}`);
        }
        await page.close();
    }
    console.log(`${kind} reports the traps of cases ${answers.join(', ')} as node does`);
} finally {
    await browser.close();
}
