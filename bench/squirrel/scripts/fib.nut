// Recursive calls: fib(27).
function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
local start = clock();
local r = fib(27);
print(format("fib(27) = %d: %.3f s\n", r, clock() - start));
