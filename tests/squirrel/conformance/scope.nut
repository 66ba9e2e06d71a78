// Calls and scope: tail calls, deep recursion, base class code called through the class, no lexical scope,
// free variables as copies made for each call.
function countdown(n, acc) { if (n == 0) return acc; return countdown(n - 1, acc + 1); }
print("tail calls " + countdown(50000, 0) + "\n");
function depth(n) { if (n == 0) return 0; return 1 + depth(n - 1); }
print("recursion " + depth(100000) + "\n");
function guarded(n) { try { if (n == 0) throw "bottom"; return guarded(n - 1); } catch (e) { return e + n; } }
print("return from a try " + guarded(3) + "\n");
function runaway(n) { return runaway(n + 1) + 1; }
try { runaway(0); } catch (e) { print("runaway " + e + "\n"); }
print("after the runaway " + depth(1000) + "\n");

class Chain { next = null; constructor(n) { if (n > 0) next = Chain(n - 1); } }
local links = 0;
for (local c = Chain(20000); c; c = c.next) links++;
print("constructors " + links + "\n");
class TailCtor { v = 0; constructor() { return setup(); } function setup() { v = 7; return "ignored"; } }
print("tail call from a constructor " + TailCtor().v + "\n");

class A {
    name = "a";
    constructor(n) { name = n; }
    function who() { return "A:" + name; }
}
class B extends A {
    constructor(n) { ::A.constructor(n + "!"); }
    function who() { return "B/" + ::A.who() + "/" + A.who(); }
    function attrs() { return A.getattributes(null); }
}
local b = B("b");
print(b.who() + " " + b.name + " " + b.attrs() + "\n");
class Util { function isRoot() { return this == ::getroottable(); } }
print("through the class at top level " + Util.isRoot() + "\n");

local hidden = "local";
shadowed <- "root";
local shadowed = "local";
function seesOnlyThisAndRoot() { return shadowed; }
function seesNoLocals() { return hidden; }
print("lookup " + seesOnlyThisAndRoot() + "\n");
try { seesNoLocals(); } catch (e) { print(e + "\n"); }
local holder = { hidden = "member", function get() { return hidden; } };
print("this " + holder.get() + "\n");

local n = 10;
local copy = function() : (n) { return n; };
n = 20;
local bump = function() : (n) { n += 1; return n; };
local inc = function() : (n) { n++; return n; };
print("free variables " + copy() + " " + bump() + " " + bump() + " " + inc() + " " + inc() + "\n");
function maker(start) { return function() : (start) { start *= 2; return start; }; }
local twice = maker(3);
print("per call " + twice() + " " + twice() + "\n");
try { compilestring("local v = 1; local f = function() : (v) { v = 2; };"); } catch (e) { print(e + "\n"); }
try { compilestring("local f = function() : (nothing) {};"); } catch (e) { print(e + "\n"); }
function outer() { local a = "A"; return function() : (a) { return function() : (a) { return a; }; }; }
print("passed down " + outer()()() + "\n");
