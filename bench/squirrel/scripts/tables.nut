// Table inserts and lookups: 200k integer and string keys.
local start = clock();
local t = {};
for (local i = 0; i < 200000; i++)
    t[i] <- i;
local names = {};
for (local i = 0; i < 200000; i++)
    names["k" + (i % 5000)] <- i;
local sum = 0;
for (local i = 0; i < 200000; i++)
    sum += t[i];
print(format("table inserts 200k = %d %d: %.3f s\n", t.len(), names.len(), clock() - start));
