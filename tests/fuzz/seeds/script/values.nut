// Loop-free, so the target runs it: values, slots, delegates, classes without methods, errors.
local t = {a = 1, b = 2.5, c = "s", d = [1, [2, 3]], e = null};
t.f <- t.a + t.b;
delete t.c;
const K = 10;
enum E { x = 1, y = "z" }
local arr = [3, 1, 2];
arr.sort();
arr.append(K);
arr.extend([E.x, E.y]);
local s = "a\tb\x41\"" + arr.len() + typeof t;
local sub = s.slice(1, 3).toupper();
class Base { v = 1; static w = [0]; </ tag = "t" /> }
class Derived extends Base { u = 2.0 }
local o = Derived();
o.v = o.u * 3;
local inst = o instanceof Base;
try { throw "x" + (1 <=> 2); } catch (e) { print(e); }
try { local z = null; z.q = 1; } catch (e) { print(e); }
t.setdelegate({_get = print});
local r = t.missing;
local w = arr[0] ? (arr[1] << 3) | 5 & ~2 ^ 7 : -arr[2] % 3;
switch (w) { case 1: w++; break; default: --w; }
local sorted = [4, 2].sort(Suspend);
print(format("%d %s %5.2f", 1, "x", 2.0));
Suspend();
print("resumed" + ::getroottable().len());
Suspend();
