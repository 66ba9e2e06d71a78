// Tables under churn: keys of every kind added, deleted and added again, keys a power of two apart, slots
// freed by delete taken again, and foreach seeing each live key once.
local t = {}, objs = [];
for (local i = 0; i < 64; i++) objs.append({ n = i });
for (local round = 0; round < 4; round++) {
    for (local i = 0; i < 3000; i++) {
        t[i * 65536] <- i;
        t[i + 0.5] <- i;
        t["s" + i] <- i;
    }
    foreach (o in objs) t[o] <- o.n;
    for (local i = 0; i < 3000; i += 2) {
        delete t[i * 65536];
        delete t[i + 0.5];
        delete t["s" + i];
    }
    foreach (i, o in objs) if (i % 3 == 0) delete t[o];
    print(round + ": " + t.len() + "\n");
}
local seen = 0, sum = 0;
foreach (k, v in t) { seen++; sum += v; }
print("foreach " + seen + " " + sum + " " + (0 in t) + " " + (65536 in t) + " " + (1.5 in t) + " " + ("s2" in t) + "\n");
for (local i = 1; i < 3000; i += 2) {
    if (t[i * 65536] != i || t[i + 0.5] != i || t["s" + i] != i) print("lost " + i + "\n");
}
foreach (k, v in clone t) delete t[k];
print("emptied " + t.len() + " " + ("s1" in t) + "\n");
t[true] <- 1;
t[false] <- 2;
t[-1] <- 3;
t[0x7FFFFFFF] <- 4;
t[-2147483648] <- 5;
print(t[true] + " " + t[false] + " " + t[-1] + " " + t[2147483647] + " " + t[-2147483648] + " " + t.len() + "\n");
