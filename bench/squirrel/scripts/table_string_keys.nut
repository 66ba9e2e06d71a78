// Table with 200k string keys: inserts, then lookups, then deletes. The keys are made before the clock starts.
local n = 200000;
local keys = array(n);
for (local i = 0; i < n; i++)
    keys[i] = "key" + i;
local t = {};
local start = clock();
for (local i = 0; i < n; i++)
    t[keys[i]] <- i;
local inserted = clock();
local sum = 0;
for (local i = 0; i < n; i++)
    sum += t[keys[i]];
local looked = clock();
for (local i = 0; i < n; i++)
    delete t[keys[i]];
local deleted = clock();
print(format("string keys 200k = %d %d: %.3f s inserts, %.3f s lookups, %.3f s deletes\n", sum, t.len(),
             inserted - start, looked - inserted, deleted - looked));
