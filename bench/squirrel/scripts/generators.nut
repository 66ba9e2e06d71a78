// Generators and closures: 300k yields and 300k closure calls.
function counter(n) { for (local i = 0; i < n; i++) yield i; }
local start = clock();
local sum = 0;
foreach (v in counter(300000))
    sum += v;
local mid = clock();
function adder(k) { return function(x) : (k) { return x + k; }; }
local add3 = adder(3);
local acc = 0;
for (local i = 0; i < 300000; i++)
    acc = add3(acc);
print(format("generator 300k = %d: %.3f s, closure calls 300k = %d: %.3f s\n", sum, mid - start, acc,
             clock() - mid));
