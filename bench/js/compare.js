// Prints the ratios of break_infinity.js's time to the game's for the same operations: above 1
// the game's BigInteger is faster.
//
//   node bench/js/compare.js RESULTS.json   (nc_bench --benchmark_format=json output)
'use strict';

const fs = require('fs');
const { measure } = require('./numbers.js');

const pairs = [
    ['add', 'BM_Number_Add_30digits', 'BM_RawCppInt_Add_30digits'],
    ['addInPlace', 'BM_Number_AddInPlace_30digits', 'BM_RawCppInt_AddInPlace_30digits'],
    ['multiply', 'BM_Number_Multiply_30digits', 'BM_RawCppInt_Multiply_30digits'],
    ['text', 'BM_Number_Text_30digits', null],
];

const unitNs = { ns: 1, us: 1e3, ms: 1e6, s: 1e9 };
const native = {};
for (const b of JSON.parse(fs.readFileSync(process.argv[2], 'utf8')).benchmarks)
    native[b.name] = b.real_time * unitNs[b.time_unit];
const js = measure(1);

const cell = (text, width) => String(text).padStart(width);
console.log(['operation', 'BigInteger ns', 'cpp_int ns', 'break_inf ns', 'ratio'].map((t) => cell(t, 14)).join(''));
for (const [op, ours, raw] of pairs) {
    const n = native[ours];
    const r = raw ? native[raw] : undefined;
    console.log(
        [op, n.toFixed(1), r === undefined ? '-' : r.toFixed(1), js[op].toFixed(1), (js[op] / n).toFixed(2) + 'x']
            .map((t) => cell(t, 14))
            .join(''));
}
