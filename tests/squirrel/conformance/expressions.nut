// Expressions that stress register use: nested calls, chained and compound assignments, increments, commas.
function f(a, b, c) { return a + "," + b + "," + c; }
function id(x) { return x; }
local t = {a = {b = {c = 1}}, arr = [1, 2, 3], n = 0};
print(f(id(1), id(id(2)), f(3, 4, 5)) + "\n");
t.a.b.c += 10; print(t.a.b.c + "\n");
t.arr[id(1)] *= 5; print(t.arr[1] + "\n");
t.arr[t.n++] = "x"; print(t.arr[0] + " " + t.n + "\n");
local i = 0; local arr = [10, 20, 30];
arr[i++] += 1; print(arr[0] + " " + i + "\n");
local x = (t.n = 5) + 1; print(x + " " + t.n + "\n");
local y = t.a.b.c = 7; print(y + "\n");
local z = arr[2] = arr[1] = 99; print(z + " " + arr[1] + " " + arr[2] + "\n");
local q = 1; q = q++ + q; print(q + "\n");
local s = ""; foreach (v in [1, 2]) foreach (w in ["a", "b"]) s += v + w; print(s + "\n");
local obj = { cnt = 0, function m() { cnt++; return this; } };
print((obj.m().m().m() == obj) + "\n");
local tern = 1 ? 2 ? "a" : "b" : "c"; print(tern + "\n");
local nested = [[1, [2, [3]]]]; print(nested[0][1][1][0] + "\n");
local u = -t.arr[2]; print(u + "\n");
print((!t.n) + " " + (~t.n) + " " + (typeof t.arr) + "\n");
local k = "n"; t[k] -= 2; print(t.n + "\n");
local m = {v = 1}; m.v++; ++m.v; print(m.v + " " + (m.v--) + " " + m.v + "\n");
::gcount <- 0; function bump() { ::gcount++; gcount += 10; return gcount; } print(bump() + "\n");
local long = 0; for (local a = 0, b = 10; a < b; a++, b--) long++; print(long + "\n");
local w = 5; while (w-- > 0) {} print(w + "\n");
local and1 = null; local r = and1 && and1.x; print(r + "\n");
local fn = function(a) { return function(b) : (a) { return a + b; } }; print(fn(1)(2) + "\n");
print([1,2,3].len() + {a=1}.len() + "\n");
print(("x" + (1 < 2)) + "\n");
local big = 0; for (local a = 0; a < 300; a++) { local l1 = a, l2 = a * 2, l3 = l1 + l2; big += l3; } print(big + "\n");
local cmpv = 3;
print((cmpv < 5) + " " + (cmpv == 3) + " " + (cmpv != "x") + " " + (cmpv >= 3.5) + " " + (cmpv > -1) + "\n");
local kind = "b";
switch (kind) { case "a": print("A\n"); break; case "b": print("B\n"); break; default: print("?\n"); }
if (kind == "b" && cmpv <= 3) print("constant tests\n");
try { if (cmpv < "text") print("never\n"); } catch (e) { print(e + "\n"); }
