// Operators and conversions: comparisons with null and between objects, instanceof, errors from meta methods,
// sort comparators, string to number, clone, weak references, bound environments, vargv and getinfos.
class C { function _cmp(o) { return 0; } }
local t1 = {}, t2 = {};
print("null " + (null < 1) + " " + (1 < null) + " " + (null <= null) + " " + (null < "s") + "\n");
print("tables " + typeof (t1 < t2) + " " + (t1 <= t1) + " " + ((t1 < t2) != (t2 < t1)) + "\n");
foreach (pair in [[1, "x"], [1.5, "x"], [[], "long text"], [true, 2]])
    try { pair[0] < pair[1]; } catch (e) { print(e + "\n"); }
print("instanceof " + (C() instanceof C) + "\n");
foreach (v in [[], 5, null])
    try { v instanceof C; } catch (e) { print(e + "\n"); }

class Failing {
    function _add(o) { throw "inside _add"; }
    function _sub(o) { return this.missing; }
    function _tostring() { throw "inside _tostring"; }
}
class Odd { function _cmp(o) { return "not a number"; } }
class ThrowingCmp { function _cmp(o) { throw "inside _cmp"; } }
try { Failing() + 1; } catch (e) { print(e + "\n"); }
try { Failing() - "s"; } catch (e) { print(e + "\n"); }
print("tostring " + ("" + Failing()).slice(0, 10) + "\n");
try { Odd() < Odd(); } catch (e) { print(e + "\n"); }
try { ThrowingCmp() > ThrowingCmp(); } catch (e) { print(e + "\n"); }

function show(a) { local s = ""; foreach (v in a) s += v + " "; return s; }
local sorted = [3, 1, 2];
sorted.sort(function(a, b) { return (a - b) * 1.5; });
print("sort " + show(sorted) + "\n");
local kept = [3, 1, 2];
kept.sort(function(a, b) { return a < b ? -0.9 : 0.9; });
print("sort truncated " + show(kept) + "\n");
try { [2, 1].sort(function(a, b) { return "x"; }); } catch (e) { print(e + "\n"); }

print("tointeger " + "12abc".tointeger() + " " + "0x10".tointeger() + " " + " 42".tointeger() + " " + "-3.7".tointeger() + " " + "99999999999".tointeger() + " " + "+5".tointeger() + "\n");
print("tofloat " + "1e2".tofloat() + " " + "1.5e2".tofloat() + " " + "2.5kg".tofloat() + " " + ".5".tofloat() + " " + "7".tofloat() + "\n");
foreach (s in ["abc", "", "-", "."])
    try { s.tofloat(); } catch (e) { print("\"" + s + "\" " + e + "\n"); }

function gen() { yield 1; }
foreach (v in [1, 1.5, "s", print, C, gen(), newthread(gen), null, true])
    try { clone v; } catch (e) { print(e + "\n"); }

local target = { name = "target" };
local holder = { w = target.weakref() };
local list = [target.weakref()];
class WithRef { r = null; }
WithRef.r <- target.weakref();
print("weak " + holder.w.name + " " + list[0].name + " " + WithRef.r.name + " " + WithRef().r.name + " " + typeof holder.rawget("w") + "\n");
local walked = "";
foreach (v in list) walked += v.name;
foreach (k, v in holder) walked += " " + v.name;
print("walked " + walked + "\n");
target = null;
print("died " + holder.w + " " + list[0] + " " + WithRef.r + "\n");
local sw = "text".weakref();
print("string weakref " + typeof sw + " " + sw.ref() + "\n");

local env = { n = 1 };
local bound = (function() { return this; }).bindenv(env);
print("bound " + (bound() == env) + "\n");
env = null;
print("environment died " + bound() + "\n");

function pick(...) { return vargv[1.7]; }
print("vargv " + pick("a", "b", "c") + "\n");
function outOfRange(...) { return vargv[vargc]; }
try { outOfRange(1); } catch (e) { print(e + "\n"); }
try { pick(); } catch (e) { print(e + "\n"); }
local names = "";
foreach (p in (function(a, b = 1, ...) {}).getinfos().parameters) names += p + " ";
print("parameters " + names + "\n");
