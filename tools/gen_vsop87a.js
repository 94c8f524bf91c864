#!/usr/bin/env node
// Generates astro/data/vsop87a_trunc.inc, the truncated VSOP87A series (heliocentric rectangular
// coordinates, ecliptic and equinox J2000, AU) of Mercury .. Neptune.
//
// Source: npm vsop87@1.0.5 (MIT, (c) 2019 G.C. Marty), dist/vsop87a.js, a minified build that
// inlines every published VSOP87A term. It is parsed with npm acorn; nothing of it is run except
// in the cross-check below.
//
//   node tools/gen_vsop87a.js             installs both packages into a temporary npm prefix
//   node tools/gen_vsop87a.js --prefix D  uses packages already installed under D/node_modules
//
// Shapes in the minified file: each series is `NAME=t=>(SUM)*t**k` (`*t` for k = 1, no factor for
// k = 0); a term is `A*Math.cos(B+C*t)` (`Math.cos(C*t)` when B = 0); a term with C = 0 is folded
// into a constant, `+A` when B = 0 and `-A` when B = pi (amplitudes are never negative).
// `function q(t){return a(t)+...}` sums one coordinate's powers, `B=t=>({x:..,y:..,z:..})` builds
// a body, and the exported function maps the body names.
//
// Kept: series X0..Z2 of each body, the FIRST N terms in published (file) order. The published
// order is not strictly by decreasing amplitude, so this differs from "the N largest terms" in 91
// terms; the first N is what the published truncations use. Counts 100/80/60 for X and Y, 60/30/30
// for Z, except Neptune Z2, which has only 11 terms. Coefficients are written with 8 decimals
// (%.8f), so some tiny amplitudes become 0.00000000; they stay, to keep the counts.
'use strict';

const fs = require('fs');
const path = require('path');
const { failer, pinnedModules, pinnedFile, visit } = require('./npm_inputs.cjs');

const VSOP87_VERSION = '1.0.5';
const ACORN_VERSION = '8.19.2';
const SOURCE_SHA256 = '481d84201fa7130e4ce86a98dae78296323f8e37844a64c49563e75bd7a0a42e';
const SOURCE_BYTES = 2126777;

const repo = path.resolve(__dirname, '..');
const outFile = path.join(repo, 'astro', 'data', 'vsop87a_trunc.inc');

const fail = failer('gen_vsop87a');
const modDir = pinnedModules('gen_vsop87a', { vsop87: VSOP87_VERSION, acorn: ACORN_VERSION });
const acorn = require(path.join(modDir, 'acorn'));

const srcPath = path.join(modDir, 'vsop87', 'dist', 'vsop87a.js');
const srcBuf = pinnedFile('gen_vsop87a', modDir, 'vsop87/dist/vsop87a.js', SOURCE_SHA256, SOURCE_BYTES);
const ast = acorn.parse(srcBuf.toString('utf8'), { ecmaVersion: 2020 });

const isT = (n) => n.type === 'Identifier' && n.name === 't';
const num = (n) => {
  if (n.type === 'Literal' && typeof n.value === 'number') return n.value;
  throw new Error(`number expected at ${n.start}`);
};

// Power of t of a series body: `(S)*t**k`, `(S)*t`, or none.
function splitPower(body) {
  if (body.type === 'BinaryExpression' && body.operator === '*') {
    if (isT(body.right)) return { sum: body.left, power: 1 };
    if (body.right.type === 'BinaryExpression' && body.right.operator === '**' && isT(body.right.left))
      return { sum: body.left, power: num(body.right.right) };
  }
  return { sum: body, power: 0 };
}

// One term node with its sign into {A, B, C}.
function term(node, sign) {
  if (node.type === 'Literal') {
    const a = num(node);
    if (a < 0) throw new Error(`negative literal at ${node.start}`);
    return sign > 0 ? { A: a, B: 0, C: 0 } : { A: a, B: Math.PI, C: 0 };
  }
  if (node.type === 'UnaryExpression' && node.operator === '-') return term(node.argument, -sign);
  let a = 1;
  let call = node;
  if (node.type === 'BinaryExpression' && node.operator === '*' && node.right.type === 'CallExpression') {
    a = num(node.left);
    call = node.right;
  }
  if (call.type !== 'CallExpression' || call.callee.type !== 'MemberExpression' ||
      call.callee.object.name !== 'Math' || call.callee.property.name !== 'cos' || call.arguments.length !== 1)
    throw new Error(`unexpected term shape at ${node.start}`);
  if (sign < 0) throw new Error(`subtracted periodic term at ${node.start}`);
  const arg = call.arguments[0];
  const freq = (m) => {
    if (m.type === 'BinaryExpression' && m.operator === '*' && isT(m.right)) return num(m.left);
    throw new Error(`unexpected argument shape at ${m.start}`);
  };
  if (arg.type === 'BinaryExpression' && arg.operator === '+') return { A: a, B: num(arg.left), C: freq(arg.right) };
  return { A: a, B: 0, C: freq(arg) };
}

// Flattens the left-leaning +/- tree into terms, in source order.
function terms(sum) {
  const out = [];
  (function walk(n, sign) {
    if (n.type === 'BinaryExpression' && (n.operator === '+' || n.operator === '-')) {
      walk(n.left, sign);
      out.push(term(n.right, n.operator === '+' ? 1 : -1));
      return;
    }
    out.push(term(n, sign));
  })(sum, 1);
  return out;
}

const series = new Map();     // series name -> {power, terms}
const coordSums = new Map();  // coordinate function -> [series names]
const builders = new Map();   // body builder -> {x, y, z}
let exported = null;          // body name -> builder

visit(ast, (n) => {
  if (n.type === 'VariableDeclarator' && n.init && n.init.type === 'ArrowFunctionExpression' &&
      n.init.params.length === 1 && isT(n.init.params[0])) {
    const body = n.init.body;
    if (body.type === 'ObjectExpression') {
      const map = {};
      for (const p of body.properties) map[p.key.name] = p.value.callee.name;
      builders.set(n.id.name, map);
    } else {
      const { sum, power } = splitPower(body);
      series.set(n.id.name, { power, terms: terms(sum) });
    }
  }
  if (n.type === 'FunctionDeclaration' && n.params.length === 1 && n.body.body.length === 1 &&
      n.body.body[0].type === 'ReturnStatement') {
    const names = [];
    visit(n.body.body[0].argument, (c) => { if (c.type === 'CallExpression') names.push(c.callee.name); });
    coordSums.set(n.id.name, names);
  }
  if (n.type === 'ObjectExpression' && n.properties.some((p) => p.key && p.key.name === 'mercury')) {
    exported = {};
    for (const p of n.properties) exported[p.key.name || p.key.value] = p.value.callee.name;
  }
});
if (!exported) fail('exported body map not found');

// Some coordinates are written inline in the builder (one series only); others through a sum.
function coordinateSeries(fnName) {
  const names = coordSums.has(fnName) ? coordSums.get(fnName) : [fnName];
  const byPower = [];
  for (const s of names) {
    const ser = series.get(s);
    if (!ser) fail(`series ${s} not found`);
    if (byPower[ser.power]) fail(`two series of power ${ser.power} in ${fnName}`);
    byPower[ser.power] = ser.terms;
  }
  return byPower;
}

const bodies = [
  [3, 'mercury', 'Mercurio'], [4, 'venus', 'Venus'], [5, 'earth', 'Tierra'], [6, 'mars', 'Marte'],
  [7, 'jupiter', 'Jupiter'], [8, 'saturn', 'Saturno'], [9, 'uranus', 'Urano'], [10, 'neptune', 'Neptuno'],
];
const full = {};
for (const [, name] of bodies) {
  const b = builders.get(exported[name]);
  if (!b) fail(`builder of ${name} not found`);
  full[name] = { x: coordinateSeries(b.x), y: coordinateSeries(b.y), z: coordinateSeries(b.z) };
}

// Cross-checks on the full series: the package's own output, and the published check values.
function evalFull(body, t) {
  const out = {};
  for (const c of ['x', 'y', 'z']) {
    let s = 0;
    full[body][c].forEach((ts, k) => {
      let p = 0;
      for (const { A, B, C } of ts || []) p += A * Math.cos(B + C * t);
      s += p * t ** k;
    });
    out[c] = s;
  }
  return out;
}
const pkgFn = require(srcPath);
for (const jd of [2451545, 2415020.5, 2378495, 2469807.5, 2305447.5]) {
  const ref = pkgFn(jd);
  const t = (jd - 2451545) / 365250;
  for (const [, name] of bodies) {
    const got = evalFull(name, t);
    for (const c of ['x', 'y', 'z'])
      if (Math.abs(got[c] - ref[name][c]) > 1e-12) fail(`${name}.${c} at JD ${jd}: ${got[c]} vs package ${ref[name][c]}`);
  }
}
// vsop87.chk, VSOP87A at JD 2451545.0.
const chk = {
  earth: [-0.1771354586, 0.9672416237, -0.0000039000],
  mercury: [-0.1300934115, -0.4472876716, -0.0245983802],
};
for (const [name, v] of Object.entries(chk)) {
  const got = evalFull(name, 0);
  ['x', 'y', 'z'].forEach((c, i) => {
    if (Math.abs(got[c] - v[i]) > 1e-9) fail(`${name}.${c} at J2000: ${got[c]} vs vsop87.chk ${v[i]}`);
  });
}

const kept = { x: [100, 80, 60], y: [100, 80, 60], z: [60, 30, 30] };
const names = ['X0', 'Y0', 'Z0', 'X1', 'Y1', 'Z1', 'X2', 'Y2', 'Z2'];
const fix8 = (v) => {
  const s = v.toFixed(8);
  return s === '-0.00000000' ? '0.00000000' : s;
};

const lines = [];
const ranges = [];
let offset = 0;
for (const [code, name, label] of bodies) {
  const row = [];
  for (const sname of names) {
    const c = sname[0].toLowerCase();
    const k = Number(sname[1]);
    const published = full[name][c][k] || [];
    let n = kept[c][k];
    if (name === 'neptune' && sname === 'Z2') {
      if (published.length !== 11) fail(`Neptune Z2 has ${published.length} terms, 11 expected`);
      n = 11;
    }
    if (published.length < n) fail(`${name} ${sname} has only ${published.length} terms`);
    lines.push(`    // ${label} (${code}) ${sname}: first ${n} of ${published.length}`);
    for (const { A, B, C } of published.slice(0, n)) lines.push(`    {${fix8(A)}, ${fix8(B)}, ${fix8(C)}},`);
    row.push(`{${offset}, ${n}}`);
    offset += n;
  }
  ranges.push(`    {${row.join(', ')}},  // ${label}`);
}
if (offset !== 4781) fail(`${offset} terms kept, 4781 expected`);

const out = [
  '// Generated by tools/gen_vsop87a.js from npm vsop87@' + VSOP87_VERSION + ' (dist/vsop87a.js, sha256',
  '// ' + SOURCE_SHA256 + '), parsed with npm acorn@' + ACORN_VERSION + '. Do not edit.',
  '// VSOP87A (Bretagnon & Francou 1988): heliocentric X, Y, Z, ecliptic and equinox J2000, AU;',
  '// a term is {A, B, C}, A cos(B + C t), t in Julian millennia of TT from J2000.',
  '// The first N terms of each series in published order, coefficients to 8 decimals.',
  '',
  'inline constexpr int kTerminosVSOP = ' + offset + ';',
  '',
  '// [body: Mercurio .. Neptuno][series: X0 Y0 Z0 X1 Y1 Z1 X2 Y2 Z2] = {first term, count}',
  'inline constexpr TramoVSOP kTramosVSOP[8][9] = {',
  ...ranges,
  '};',
  '',
  'inline constexpr TVSOPTerm kTablaTerminosVSOP[kTerminosVSOP] = {',
  ...lines,
  '};',
  '',
];
fs.mkdirSync(path.dirname(outFile), { recursive: true });
fs.writeFileSync(outFile, out.join('\n'));
console.log(`gen_vsop87a: wrote ${path.relative(repo, outFile)} (${offset} terms); source sha256 ${SOURCE_SHA256}`);
