// Sorting 200k integers, with the built-in order and with a compare function.
seed <- 12345;
function next() { seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF; return seed; }
local a = [], b = [];
for (local i = 0; i < 200000; i++) { local v = next() % 1000000; a.append(v); b.append(v); }
local start = clock();
a.sort();
local mid = clock();
b.sort(function(x, y) { return x <=> y; });
print(format("sort 200k = %d %d: %.3f s built-in, %.3f s with compare\n", a[0], b[199999], mid - start,
             clock() - mid));
