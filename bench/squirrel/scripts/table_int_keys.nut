// Table with 200k integer keys: inserts, then lookups, then deletes.
local n = 200000;
local t = {};
local start = clock();
for (local i = 0; i < n; i++)
    t[i] <- i;
local inserted = clock();
local sum = 0;
for (local i = 0; i < n; i++)
    sum += t[i];
local looked = clock();
for (local i = 0; i < n; i++)
    delete t[i];
local deleted = clock();
print(format("int keys 200k = %d %d: %.3f s inserts, %.3f s lookups, %.3f s deletes\n", sum, t.len(),
             inserted - start, looked - inserted, deleted - looked));
