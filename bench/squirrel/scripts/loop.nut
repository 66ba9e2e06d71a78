// Integer arithmetic in a 3000 x 3000 nested loop.
local start = clock();
local sum = 0;
for (local i = 0; i < 3000; i++)
    for (local j = 0; j < 3000; j++)
        sum += (i ^ j) & 7;
print(format("nested loop 3000x3000 = %d: %.3f s\n", sum, clock() - start));
