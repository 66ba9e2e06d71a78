// Syntax of the language's 2.2 dialect: default parameter values, base as a plain name, the comma operator,
// octal literals, enum counters and what const takes.
function f(a, c = 10) { return a + c; }
print("default " + f(1) + " " + f(1, 2) + "\n");
local scale = 3;
function g(x, y = scale * 2, z = "z") { return x + "," + y + "," + z; }
scale = 100;
print("defaults taken when the function is made " + g(1) + " " + g(1, 2) + " " + g(1, 2, 3) + "\n");
try { g(); } catch (e) { print("too few " + e + "\n"); }
try { g(1, 2, 3, 4); } catch (e) { print("too many " + e + "\n"); }
function withVargs(a, b = 2, ...) { return a + b + vargc; }
print("with vargs " + withVargs(1) + " " + withVargs(1, 1) + " " + withVargs(1, 1, 9, 9) + "\n");
local holder = { function m(p = "member") { return p; } };
print(holder.m() + "\n");
class Defaults { v = null; constructor(a = "ctor") { v = a; } }
print(Defaults().v + " " + Defaults("given").v + "\n");
function counted(n = 3) { for (local i = 0; i < n; i++) yield i; }
local seen = "";
foreach (i in counted()) seen += i;
print("generator " + seen + "\n");
try { compilestring("function bad(a = 1, b) {}"); } catch (e) { print(e + "\n"); }

local base = 1;
base += 1;
function takesBase(base) { return base * 10; }
local t = { base = "slot" };
print("base " + base + " " + takesBase(2) + " " + t.base + "\n");

local n;
print("comma " + (n = 1, n + 41) + " " + n + "\n");
local calls = 0;
if (calls++, calls == 1) print("comma condition\n");
local w = 0;
while (w++, w < 3) {}
print("comma loop " + w + " " + ((1, 2), 3) + "\n");

print("octal " + 075 + " " + 00 + " " + -010 + " " + 037777777777 + " " + 040000000001 + " " + 4294967297 + "\n");
try { compilestring("local x = 019;"); } catch (e) { print(e + "\n"); }
try { compilestring("local x = 01.5;"); } catch (e) { print(e + "\n"); }
print("leading zero float " + 0.5 + "\n");

enum E { a, b, c = 10, d, e = "s", f }
print("enum " + E.a + " " + E.b + " " + E.c + " " + E.d + " " + E.e + " " + E.f + "\n");
const I = 7;
const F = -1.5;
const S = "text";
print("const " + I + " " + F + " " + S + "\n");
foreach (src in ["const B = true;", "const N = null;", "const T = {};", "enum G { x = false }"])
    try { compilestring(src); } catch (e) { print(src + " " + e + "\n"); }
