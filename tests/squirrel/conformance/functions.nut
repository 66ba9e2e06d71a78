// Functions: free variables captured by value, varargs, this, call helpers.
function add(a, b) { return a + b; }
print(add(2, 3) + "\n");
function noreturn() {}
print(noreturn() + "\n");

local x = 1;
local getx = function() : (x) { return x; };
x = 2;
print("captured " + getx() + "\n");

local offset = 100;
local explicit = function(v) : (offset) { return v + offset; };
print("explicit " + explicit(5) + "\n");

function outer() {
    local a = "A";
    return function() : (a) { return function() : (a) { return a + "!"; }; };
}
print("nested " + outer()()() + "\n");

function sum(...) {
    local s = 0;
    for (local i = 0; i < vargc; i++) s += vargv[i];
    return s;
}
print("varargs " + sum() + " " + sum(1) + " " + sum(1, 2, 3) + "\n");
function first(a, ...) { return a + "/" + vargc; }
print("mixed " + first("x") + " " + first("x", 1, 2) + "\n");

function fact(n) { return n <= 1 ? 1 : n * fact(n - 1); }
print("fact " + fact(10) + "\n");

local obj = { name = "obj", function who() { return this.name; } };
print("this " + obj.who() + "\n");
local other = { name = "other" };
print("call " + obj.who.call(other) + "\n");
print("acall " + add.acall([null, 4, 5]) + "\n");
print("pcall " + add.pcall(null, 1, 1) + "\n");
local bound = obj.who.bindenv(other);
print("bindenv " + bound() + "\n");

name <- "root";
function whoami() { return name; }
print("global " + whoami() + "\n");
local t = { name = "table", f = whoami };
print("method " + t.f() + "\n");

function apply(f, v) { return f(v); }
print("higher " + apply(function(q) { return q * q; }, 7) + "\n");

local infos = add.getinfos();
print("infos " + infos.name + " " + infos.parameters.len() + " " + infos.native + "\n");
print("print.getinfos " + print.getinfos().native + "\n");

try { add(1); } catch (e) { print("error " + e + "\n"); }
try { local notfn = 5; notfn(); } catch (e) { print("error " + e + "\n"); }

function ::rootfunc() { return "rootfunc"; }
print(rootfunc() + "\n");
local holder = { inner = {} };
function holder::inner::deep() { return "deep"; }
print(holder.inner.deep() + "\n");
