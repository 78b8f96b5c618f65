// The number operations of the game's BigInteger benchmark, on break_infinity.js, with the same
// 30-digit operands. Prints one JSON object: ns per operation by name.
//
//   node bench/js/numbers.js [seconds per operation]
'use strict';

const Decimal = require('break_infinity.js');

const A = '123456789012345678901234567890';
const B = '987654321098765432109876543210';
const REFILL = 1 << 16;

function timeIt(body, seconds) {
    // Warm the JIT up first, then run batches until the time is spent.
    for (let i = 0; i < 200000; ++i) body(i);
    const budget = BigInt(Math.round(seconds * 1e9));
    const batch = 100000;
    let done = 0;
    const start = process.hrtime.bigint();
    let elapsed = 0n;
    while (elapsed < budget) {
        for (let i = 0; i < batch; ++i) body(i);
        done += batch;
        elapsed = process.hrtime.bigint() - start;
    }
    return Number(elapsed) / done;
}

function measure(seconds) {
const a = new Decimal(A);
const b = new Decimal(B);
// Eight neighbouring values, so that no text can come from the last call's result.
const values = [];
for (let k = 0; k < 8; ++k) values.push(a.add(k));
let sink = 0;
let purse = a;
let adds = 0;

const result = {
    add: timeIt(() => {
        const c = a.add(b);
        sink += c.exponent;
    }, seconds),
    // Starts again every REFILL adds, as the native side does, so that it stays a 30-digit amount.
    addInPlace: timeIt(() => {
        if (++adds === REFILL) {
            adds = 0;
            purse = a;
        }
        purse = purse.add(b);
        sink += purse.exponent;
    }, seconds),
    multiply: timeIt(() => {
        const c = a.mul(b);
        sink += c.exponent;
    }, seconds),
    text: timeIt((i) => {
        sink += values[i & 7].toString().length;
    }, seconds),
};
if (sink === 42) console.error('');  // keeps the results alive
return result;
}

module.exports = { measure };

if (require.main === module) console.log(JSON.stringify(measure(Number(process.argv[2] || 1))));
