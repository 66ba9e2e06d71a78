// Classes: fields, statics, constructors, inheritance, base class code called through the class, attributes,
// meta methods and locking.
class Animal </ kind = "base" /> {
    name = null;
    legs = 4;
    static count = [0];
    constructor(n) { name = n; Animal.count[0]++; }
    function speak() { return name + " makes a sound"; }
    function describe() { return name + " has " + legs + " legs"; }
}
class Bird extends Animal {
    legs = 2;
    constructor(n) { ::Animal.constructor(n + " the bird"); }
    function speak() { return Animal.speak() + ": tweet"; }
}
local a = Animal("cat"), b = Bird("tweety");
print(a.speak() + "\n" + b.speak() + "\n" + b.describe() + "\n");
print(Animal.count[0] + " " + a.count[0] + " " + (b instanceof Animal) + " " + (a instanceof Bird) + "\n");
print(typeof a + " " + typeof Animal + " " + (a.getclass() == Animal) + " " + (b.getclass() == Bird) + "\n");
print(Animal.getattributes(null).kind + " " + Bird.getattributes(null) + "\n");

class Tagged {
    </ help = "the value", min = 0 />
    value = 1;
    </ help = "doubles" />
    function twice() { return value * 2; }
}
print(Tagged.getattributes("value").help + " " + Tagged.getattributes("value").min + " " + Tagged.getattributes("twice").help + "\n");
Tagged.setattributes("value", {help = "changed"});
print(Tagged.getattributes("value").help + "\n");

class Shared { list = []; }
local s1 = Shared(), s2 = Shared();
s1.list.append(1);
print("shared default " + s2.list.len() + "\n");

class Vec {
    x = 0; y = 0;
    constructor(ax, ay) { x = ax; y = ay; }
    function _add(o) { return Vec(x + o.x, y + o.y); }
    function _sub(o) { return Vec(x - o.x, y - o.y); }
    function _mul(k) { return Vec(x * k, y * k); }
    function _unm() { return Vec(-x, -y); }
    function _cmp(o) { return (x + y) - (o.x + o.y); }
    function _tostring() { return "(" + x + "," + y + ")"; }
    function _typeof() { return "Vec"; }
    function _get(k) { if (k == "len2") return x * x + y * y; throw null; }
    function _set(k, v) { if (k == "both") { x = v; y = v; return; } throw null; }
    function _call(that, k) { return x * k; }
    function _cloned(src) { x = src.x + 100; }
}
local v = Vec(1, 2), w = Vec(3, 4);
print((v + w) + " " + (w - v) + " " + (v * 3) + " " + (-v) + " " + (v < w) + " " + (w <= v) + " " + typeof v + "\n");
print(v.len2 + " " + v(10) + "\n");
v.both = 7;
print(v + " " + (clone v) + "\n");
try { v.nothing; } catch (e) { print(e + "\n"); }

class Iter {
    data = null;
    constructor() { data = ["p", "q"]; }
    function _nexti(prev) { if (prev == null) return 0; return prev + 1 < data.len() ? prev + 1 : null; }
    function _get(i) { return data[i]; }
}
local out = "";
foreach (k, val in Iter()) out += k + val + " ";
print("nexti " + out + "\n");

class Plain { a = 1; b = "two"; function m() {} }
local names = [];
foreach (k, val in Plain) names.append(k);
names.sort();
print("members " + names[0] + names[1] + names[2] + "\n");

class Base2 { function _inherited(attrs) { print("inherited by a new class\n"); } }
class Derived2 extends Base2 {}
try { Animal.newmember <- 1; } catch (e) { print(e + "\n"); }
class Open {}
Open.added <- function() { return "added later"; };
print(Open().added() + "\n");
try { a.nosuch = 1; } catch (e) { print(e + "\n"); }
try { a.brandnew <- 1; } catch (e) { print(e + "\n"); }
local inst = Animal.instance();
print("no constructor " + inst.name + " " + inst.legs + "\n");
local anon = class { function hi() { return "anon"; } };
print(anon().hi() + "\n");
class Outer {}
Outer.Inner <- class { function where() { return "inner class"; } };
print(Outer.Inner().where() + "\n");
class Counter { n = 0; function inc() { n++; return this; } }
print(Counter().inc().inc().inc().n + "\n");
