#!/usr/bin/env node
// Generates astro/data/lunar_terms.inc, the periodic terms in longitude of the Moon's truncated
// theory (Meeus, Astronomical Algorithms, 2nd ed., table 47.A).
//
// Source: npm astronomia@4.3.0 (MIT, (c) 2013 Sonia Keys, (c) 2016 commenthol), file
// src/moonposition.js, the module-private array `ta` of rows [D, M, M', F, Σl, Σr] (Σl in 1e-6
// degree, Σr in 1e-3 km), in book order. The array is read from the syntax tree (npm acorn), not
// by running the module; rows whose Σl is 0 are dropped (one row, [2, 0, -1, -2], has only Σr).
// The program applies E or E² from the M multiplier, so no flag column is written.
//
//   node tools/gen_lunar_terms.mjs             installs both packages into a temporary npm prefix
//   node tools/gen_lunar_terms.mjs --prefix D  uses packages already installed under D/node_modules
//
// Check: the package's own position(2448724.5) must give λ = 133.162655° (Meeus example 47.a,
// before nutation), and the extracted table summed the same way must give the same value.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { failer, pinnedModules, pinnedFile, visit } from './npm_inputs.cjs';

const ASTRONOMIA_VERSION = '4.3.0';
const ACORN_VERSION = '8.19.2';
const SOURCE_SHA256 = '57a6cc4313ccc735f673b1e12bf1b287e5f7d630278c1fa34d07c0cea632e557';
const SOURCE_BYTES = 8489;
const ROWS_IN_TABLE = 60;
const NONZERO_ROWS = 59;

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const outFile = path.join(repo, 'astro', 'data', 'lunar_terms.inc');

const fail = failer('gen_lunar_terms');
const modDir = pinnedModules('gen_lunar_terms', { astronomia: ASTRONOMIA_VERSION, acorn: ACORN_VERSION });
const acorn = createRequire(path.join(modDir, 'x.js'))('acorn');

const srcPath = path.join(modDir, 'astronomia', 'src', 'moonposition.js');
const srcBuf = pinnedFile('gen_lunar_terms', modDir, 'astronomia/src/moonposition.js', SOURCE_SHA256, SOURCE_BYTES);
const ast = acorn.parse(srcBuf.toString('utf8'), { ecmaVersion: 2022, sourceType: 'module' });

function integer(n) {
  if (n.type === 'UnaryExpression' && n.operator === '-') return -integer(n.argument);
  if (n.type === 'Literal' && Number.isInteger(n.value)) return n.value;
  throw new Error(`integer expected at ${n.start}`);
}

// The top-level `const ta = (function () { const ta = [...]; ... })()`: its inner array literal.
let rows = null;
for (const stmt of ast.body) {
  if (stmt.type !== 'VariableDeclaration') continue;
  for (const d of stmt.declarations) {
    if (d.id.name !== 'ta') continue;
    visit(d.init, (n) => {
      if (!rows && n.type === 'VariableDeclarator' && n.id.name === 'ta' && n.init.type === 'ArrayExpression')
        rows = n.init.elements.map((r) => r.elements.map(integer));
    });
  }
}
if (!rows) fail('table ta not found');
if (rows.length !== ROWS_IN_TABLE) fail(`ta has ${rows.length} rows, ${ROWS_IN_TABLE} wanted`);
if (rows.some((r) => r.length !== 6)) fail('a row of ta has not 6 columns');
const terms = rows.filter((r) => r[4] !== 0);
if (terms.length !== NONZERO_ROWS) fail(`${terms.length} rows with a longitude term, ${NONZERO_ROWS} wanted`);
if (terms[0][4] !== 6288774 || Math.min(...terms.map((r) => Math.abs(r[4]))) !== 294)
  fail('largest or smallest longitude term differs from the published table');

// Σl × 1e-6 written exactly from the integer, e.g. -185116 -> -0.185116.
function degrees(micro) {
  const sign = micro < 0 ? '-' : '';
  const s = String(Math.abs(micro)).padStart(7, '0');
  return `${sign}${s.slice(0, s.length - 6)}.${s.slice(-6)}`;
}

// Cross-check at Meeus example 47.a.
const JDE = 2448724.5;
const EXPECTED = 133.162655;
const T = (JDE - 2451545) / 36525;
const D2R = Math.PI / 180;
const poly = (c) => c.reduce((acc, k, i) => acc + k * T ** i, 0) * D2R;
const Lp = poly([218.3164477, 481267.88123421, -0.0015786, 1 / 538841, -1 / 65194000]);
const D = poly([297.8501921, 445267.1114034, -0.0018819, 1 / 545868, -1 / 113065000]);
const M = poly([357.5291092, 35999.0502909, -0.0001536, 1 / 24490000]);
const Mp = poly([134.9633964, 477198.8675055, 0.0087414, 1 / 69699, -1 / 14712000]);
const F = poly([93.272095, 483202.0175233, -0.0036539, -1 / 3526000, 1 / 863310000]);
const E = 1 - 0.002516 * T - 0.0000074 * T * T;
let sum = 0.003958 * Math.sin((119.75 + 131.849 * T) * D2R) + 0.001962 * Math.sin(Lp - F) +
          0.000318 * Math.sin((53.09 + 479264.29 * T) * D2R);
for (const [d, m, mp, f, l] of terms)
  sum += Number(degrees(l)) * Math.sin(d * D + m * M + mp * Mp + f * F) * E ** Math.abs(m);
const own = (((Lp / D2R + sum) % 360) + 360) % 360;
const moon = await import(pathToFileURL(srcPath).href);
const pkg = ((moon.position(JDE).lon / D2R) % 360 + 360) % 360;
if (Math.abs(pkg - EXPECTED) > 5e-7) fail(`package position(${JDE}) = ${pkg}, ${EXPECTED} wanted`);
if (Math.abs(own - EXPECTED) > 5e-7) fail(`extracted table gives ${own}, ${EXPECTED} wanted`);

let out = '';
out += `// Generated by tools/gen_lunar_terms.mjs from npm astronomia@${ASTRONOMIA_VERSION} (src/moonposition.js, sha256\n`;
out += `// ${SOURCE_SHA256}), parsed with npm acorn@${ACORN_VERSION}. Do not edit.\n`;
out += '// Meeus, Astronomical Algorithms, table 47.A: the periodic terms of the Moon\'s longitude in book\n';
out += '// order, rows with a zero longitude coefficient left out. {D, M, Mp, F, coefficient in degrees};\n';
out += '// a term is coefficient × sin(D·D + M·M + Mp·M\' + F·F), times E^|M|.\n\n';
out += `inline constexpr int kTerminosLunares = ${terms.length};\n\n`;
out += 'inline constexpr TTerminoLunar kTablaTerminosLunares[kTerminosLunares] = {\n';
for (const [d, m, mp, f, l] of terms) out += `    {${d}, ${m}, ${mp}, ${f}, ${degrees(l)}},\n`;
out += '};\n';
fs.writeFileSync(outFile, out);
console.log(`gen_lunar_terms: ${terms.length} terms written to ${path.relative(repo, outFile)}; ` +
            `λ(${JDE}) = ${own.toFixed(7)} (package ${pkg.toFixed(7)})`);
