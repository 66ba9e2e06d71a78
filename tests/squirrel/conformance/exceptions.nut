// try, catch and throw: values of any type, nesting, unwinding through calls, loops and run-time errors.
try { throw "text"; } catch (e) { print("string " + e + "\n"); }
try { throw 42; } catch (e) { print("integer " + e + " " + typeof e + "\n"); }
try { throw {code = 7}; } catch (e) { print("table " + e.code + "\n"); }
try { throw null; } catch (e) { print("null " + e + "\n"); }
class MyError { msg = null; constructor(m) { msg = m; } }
try { throw MyError("custom"); } catch (e) { print("instance " + (e instanceof MyError) + " " + e.msg + "\n"); }
function thrower(depth) { if (depth == 0) throw "from depth"; return thrower(depth - 1); }
try { thrower(20); } catch (e) { print("unwound " + e + "\n"); }
try {
    try { throw "inner"; } catch (e) { print("inner caught " + e + "\n"); throw "rethrown " + e; }
} catch (e) { print("outer caught " + e + "\n"); }
local log = "";
for (local i = 0; i < 5; i++) {
    try {
        if (i == 1) continue;
        if (i == 3) break;
        log += i;
    } catch (e) {}
}
print("loop " + log + "\n");
function earlyReturn() { try { return "returned"; } catch (e) {} return "not here"; }
print(earlyReturn() + "\n");
try { local x = 1 / 0; } catch (e) { print(e + "\n"); }
try { local x = 1 % 0; } catch (e) { print(e + "\n"); }
try { local x = {} + 1; } catch (e) { print(e + "\n"); }
try { local x = [] < 1; } catch (e) { print(e + "\n"); }
try { local x = null; x.field; } catch (e) { print(e + "\n"); }
try { local x = 1; x(); } catch (e) { print(e + "\n"); }
try { local x = "s" | 1; } catch (e) { print(e + "\n"); }
try { assert(1 == 2); } catch (e) { print(e + "\n"); }
try { undefined_function(); } catch (e) { print(e + "\n"); }
try { local x = -{}; } catch (e) { print(e + "\n"); }
try { foreach (x in 5) {} } catch (e) { print(e + "\n"); }
try { class A extends 5 {} } catch (e) { print(e + "\n"); }
try { 5 instanceof 5; } catch (e) { print(e + "\n"); }
function recurse() { return recurse() + 1; }
try { recurse(); } catch (e) { print(e + "\n"); }
local after = "still running";
print(after + "\n");
print(1.0 / 0 > 1000000.0 ? "float division by zero is infinite\n" : "finite\n");
try { "abc".slice("x"); } catch (e) { print(e + "\n"); }
try { [1].extend(5); } catch (e) { print(e + "\n"); }
