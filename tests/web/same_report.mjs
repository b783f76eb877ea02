// A scenario played by the browser build's headless program under Node must report what the native
// program reports, in every field but `log` (log lines name their platform: audio device, paths).
//
//   node tests/web/same_report.mjs NATIVE_LONGSHOT NODE_LONGSHOT_JS ASSETS_DIR SCENARIO.json
import { spawnSync } from 'node:child_process';
import process from 'node:process';

const [native, web, assets, scenario] = process.argv.slice(2);
const args = ['--headless', '--assets', assets, '--scenario', scenario];
function play(command, argv) {
  const r = spawnSync(command, argv, { encoding: 'utf8', maxBuffer: 64 << 20, env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  if (r.error) throw r.error;
  let report = null;
  try { report = JSON.parse(r.stdout); } catch { /* reported below */ }
  return { code: r.status, report, stderr: r.stderr };
}
const a = play(native, args);
// Node's built-in fetch cannot load a local file; the program reads its wasm from disk without it.
const b = play(process.execPath, ['--no-experimental-fetch', web, ...args]);

const faults = [];
if (!a.report) faults.push(`the native program printed no report (exit ${a.code}): ${a.stderr.slice(-400)}`);
if (!b.report) faults.push(`the Node program printed no report (exit ${b.code}): ${b.stderr.slice(-400)}`);
if (a.code !== b.code) faults.push(`exit codes differ: native ${a.code}, Node ${b.code}`);
if (a.report && b.report) {
  for (const key of new Set([...Object.keys(a.report), ...Object.keys(b.report)])) {
    if (key === 'log') continue;
    const x = JSON.stringify(a.report[key]), y = JSON.stringify(b.report[key]);
    if (x !== y) faults.push(`"${key}" differs:\n  native ${x.slice(0, 600)}\n  Node   ${String(y).slice(0, 600)}`);
  }
}
for (const f of faults) console.log(f);
console.log(faults.length ? `FAIL ${scenario}` : `same report (exit ${a.code}): ${scenario}`);
process.exit(faults.length ? 1 : 0);
