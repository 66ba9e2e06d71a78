// Method calls on class instances: 300k calls.
class Counter {
    value = 0;
    function add(n) { value += n; return this; }
    function get() { return value; }
}
local c = Counter();
local start = clock();
for (local i = 0; i < 300000; i++)
    c.add(1);
local r = 0;
for (local i = 0; i < 300000; i++)
    r = c.get();
print(format("method calls 2x300k = %d: %.3f s\n", r, clock() - start));
