// Tables: slots, new slots, deletion, membership, delegates and their meta methods, cloning, raw access.
local t = {a = 1, ["b"] = 2, [3] = "three", function f() { return "f"; }};
print(t.a + " " + t["b"] + " " + t[3] + " " + t.f() + " " + t.len() + "\n");
t.c <- 4;
t["d"] <- 5;
t.a = 10;
print(t.a + " " + t.c + " " + t.d + " " + t.len() + "\n");
try { t.missing = 1; } catch (e) { print(e + "\n"); }
try { local x = t.missing; } catch (e) { print(e + "\n"); }
print(("a" in t) + " " + ("zz" in t) + " " + (3 in t) + "\n");
print("deleted " + (delete t.a) + " " + ("a" in t) + "\n");
try { delete t.a; } catch (e) { print(e + "\n"); }
local keys = [];
foreach (k, v in {x = 1}) keys.append(k + "=" + v);
print(keys[0] + "\n");
local numkeys = {};
numkeys[1] <- "int"; numkeys[1.5] <- "float"; numkeys[true] <- "bool";
print(numkeys[1] + " " + numkeys[1.5] + " " + numkeys[true] + "\n");
try { numkeys[null] <- 1; } catch (e) { print(e + "\n"); }

local proto = {
    greet = function() { return "hello " + name; },
    _get = function(k) { return "missing " + k; },
};
local obj = delegate proto : {name = "obj"};
print(obj.greet() + " | " + obj.nothing + "\n");
print((obj.getdelegate() == proto) + "\n");
local plain = {};
plain.setdelegate({_get = function(k) { return k + "!"; }});
print(plain.hey + "\n");
plain.setdelegate(null);
try { local q = plain.hey; } catch (e) { print(e + "\n"); }

local vec = {x = 1, y = 2};
vec.setdelegate({
    _add = function(o) { return {x = x + o.x, y = y + o.y}; },
    _sub = function(o) { return x - o.x; },
    _mul = function(o) { return x * o; },
    _div = function(o) { return y / o; },
    _modulo = function(o) { return y % o; },
    _unm = function() { return -x; },
    _cmp = function(o) { return x - o.x; },
    _tostring = function() { return "vec(" + x + "," + y + ")"; },
    _typeof = function() { return "vector"; },
    _call = function(that, a) { return "called with " + a; },
    _set = function(k, v) { print("set " + k + "=" + v + "\n"); },
    _newslot = function(k, v) { print("newslot " + k + "\n"); },
    _delslot = function(k) { print("delslot " + k + "\n"); },
});
local sum = vec + {x = 10, y = 20};
print(sum.x + " " + sum.y + " " + (vec - {x = 1}) + " " + (vec * 3) + " " + (vec / 2) + " " + (vec % 2) + " " + (-vec) + "\n");
print((vec < {x = 5}) + " " + (vec > {x = 0}) + " " + vec + " " + typeof vec + " " + vec(7) + "\n");
vec.zz = 1;
vec.nn <- 2;
delete vec.gone;

local orig = {a = [1], n = 1};
orig.setdelegate({_cloned = function(src) { print("cloned from n=" + src.n + "\n"); }});
local copy = clone orig;
copy.n = 2;
copy.a.append(2);
print(orig.n + " " + copy.n + " " + orig.a.len() + " " + (copy.getdelegate() == orig.getdelegate()) + "\n");

local r = {};
r.rawset("k", "v");
print(r.rawget("k") + " " + r.rawin("k") + " " + r.rawin("len") + "\n");
print(r.rawdelete("k") + " " + r.len() + "\n");
local big = {};
for (local i = 0; i < 1000; i++) big[i] <- i * 2;
for (local i = 0; i < 1000; i += 2) delete big[i];
local total = 0;
foreach (k, v in big) total += v;
print(big.len() + " " + total + " " + big[999] + "\n");
big.clear();
print(big.len() + "\n");
