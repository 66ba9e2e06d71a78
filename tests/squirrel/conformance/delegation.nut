// Classes, tables and delegates: parent, late members, _inherited, iteration, in, writes and deletes through
// delegates, and which meta methods are looked up where.
class Base { x = 1; }
class Derived extends Base {}
local proto = { shared = "proto" };
local t = delegate proto : { own = 1 };
print("parent " + (Derived.parent == Base) + " " + Base.parent + " " + (t.parent == proto) + " " + {}.parent + "\n");
local named = { parent = "own slot" };
print("a slot named parent " + named.parent + "\n");

Base.late <- "late";
print("late member " + Base().late + " " + ("late" in Derived) + "\n");
try { Base.later <- 1; } catch (e) { print(e + "\n"); }

class Tracked { function _inherited(attrs) { print("_inherited " + (attrs == null ? "null" : attrs.tag) + " " + typeof this + "\n"); } }
class WithAttrs extends Tracked </ tag = "given" /> {}
class WithoutAttrs extends Tracked {}

class Members {
    a = 1;
    static s = 2;
    constructor() {}
    function m() {}
    function _tostring() { return "members"; }
    function _add(o) { return this; }
}
local names = [];
foreach (k, v in Members) names.append(k);
names.sort();
local listed = "";
foreach (n in names) listed += n + " ";
print("class members " + listed + "\n");
try { foreach (k, v in Members()) {} } catch (e) { print(e + "\n"); }

local chain = delegate (delegate { deep = 1 } : { mid = 2 }) : { top = 3 };
print("in " + ("top" in chain) + " " + ("mid" in chain) + " " + ("deep" in chain) + " " + ("len" in chain) + " " + ("nothing" in chain) + "\n");
local getter = delegate { _get = function(k) { return "got " + k; } } : {};
print("in with _get " + ("anything" in getter) + " " + getter.anything + "\n");
chain.deep = 10;
chain.mid = 20;
print("written through " + chain.getdelegate().getdelegate().deep + " " + chain.getdelegate().mid + " " + chain.rawin("deep") + "\n");
try { chain.missing = 1; } catch (e) { print(e + "\n"); }

local logged = delegate { _delslot = function(k) { print("_delslot " + k + "\n"); return "kept"; } } : { present = 1 };
print("delete " + (delete logged.present) + " " + ("present" in logged) + "\n");
class Deleting { function _delslot(k) { return "instance " + k; } }
print("delete " + (delete Deleting().any) + "\n");
try { delete Members().a; } catch (e) { print(e + "\n"); }

local far = { _tostring = function() { return "far"; }, _call = function(that) { return "far call"; } };
local near = delegate (delegate far : {}) : {};
local direct = delegate far : {};
print("direct delegate " + direct + " " + direct() + "\n");
print("one further " + (near + "").slice(0, 7) + "\n");
try { near(); } catch (e) { print(e + "\n"); }
