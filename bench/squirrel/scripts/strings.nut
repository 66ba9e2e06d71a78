// String building: 100k appends of short pieces in chunks, then joined.
local start = clock();
local total = 0;
for (local round = 0; round < 100; round++) {
    local s = "";
    for (local i = 0; i < 1000; i++)
        s += i % 10;
    total += s.len();
}
print(format("string building 100x1000 = %d: %.3f s\n", total, clock() - start));
