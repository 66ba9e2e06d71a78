// Writing a missing key goes up the delegate chain: a slot is changed where it is, else the nearest _set on
// the way back is called, with the table whose delegate holds it.
local top = { _set = function(k, v) { print("_set " + k + "=" + v + " on " + this.tag + "\n"); }, tag = "top" };
local mid = delegate top : { tag = "mid", held = 1 };
local leaf = delegate mid : { tag = "leaf" };
mid.p = 1;
leaf.q = 2;
leaf.held = 5;
print("held " + mid.held + " " + leaf.rawin("held") + "\n");
local plain = delegate {} : {};
try { plain.nothing = 1; } catch (e) { print(e + "\n"); }
local failing = delegate { _set = function(k, v) { throw "refused " + k; } } : {};
try { (delegate failing : {}).x = 1; } catch (e) { print(e + "\n"); }
