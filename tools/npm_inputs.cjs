// What the JavaScript generators share: their pinned npm packages, installed with
// --ignore-scripts into a temporary prefix (or taken from --prefix D), the input files read from
// them checked by sha256, and a walk over the syntax tree acorn makes of a source file.
// CommonJS, so that both the .js and the .mjs generators load it.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const crypto = require('crypto');
const { execFileSync } = require('child_process');

// A function that ends the generator `tool` with "tool: message" on stderr and exit code 1.
function failer(tool) {
  return (msg) => {
    console.error(`${tool}: ${msg}`);
    process.exit(1);
  };
}

// The node_modules folder holding `packages` ({name: version}) at exactly those versions: that of
// `--prefix D` when the command line has one, else a temporary prefix, removed at exit, into which
// the packages are installed. No install script of any package is run.
function pinnedModules(tool, packages) {
  const fail = failer(tool);
  const i = process.argv.indexOf('--prefix');
  let prefix;
  if (i >= 0) {
    if (i + 1 >= process.argv.length) fail('--prefix needs a value');
    prefix = path.resolve(process.argv[i + 1]);
  } else {
    prefix = fs.mkdtempSync(path.join(os.tmpdir(), `${tool}-`));
    process.on('exit', () => fs.rmSync(prefix, { recursive: true, force: true }));
    const specs = Object.entries(packages).map(([name, version]) => `${name}@${version}`);
    execFileSync('npm', ['install', '--prefix', prefix, '--no-save', '--ignore-scripts', '--no-audit',
      '--no-fund', '--loglevel=error', ...specs], { stdio: ['ignore', 'ignore', 'inherit'] });
  }
  const modules = path.join(prefix, 'node_modules');
  for (const [name, version] of Object.entries(packages)) {
    const pj = JSON.parse(fs.readFileSync(path.join(modules, name, 'package.json'), 'utf8'));
    if (pj.version !== version) fail(`${name} ${pj.version} installed, ${version} wanted`);
  }
  return modules;
}

// The bytes of node_modules/<rel>, which must have this sha256 (and, when given, this size).
function pinnedFile(tool, modules, rel, sha256, size) {
  const fail = failer(tool);
  const bytes = fs.readFileSync(path.join(modules, rel));
  if (size !== undefined && bytes.length !== size) fail(`${rel} has ${bytes.length} bytes, ${size} wanted`);
  const got = crypto.createHash('sha256').update(bytes).digest('hex');
  if (got !== sha256) fail(`${rel}: sha256 ${got}, ${sha256} wanted`);
  return bytes;
}

// Calls fn on every node of an acorn syntax tree, parents before children.
function visit(node, fn) {
  if (!node || typeof node.type !== 'string') return;
  fn(node);
  for (const key of Object.keys(node)) {
    const v = node[key];
    if (Array.isArray(v)) v.forEach((c) => visit(c, fn));
    else if (v && typeof v.type === 'string') visit(v, fn);
  }
}

exports.failer = failer;
exports.pinnedModules = pinnedModules;
exports.pinnedFile = pinnedFile;
exports.visit = visit;
