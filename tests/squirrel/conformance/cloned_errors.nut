// An error thrown by _cloned is dropped: the clone stands with what _cloned did before throwing, and nothing
// is reported.
class Sheep {
    n = 1;
    function _cloned(src) { n = src.n + 1; throw "refused"; }
}
try { local d = clone Sheep(); print("clone ok n=" + d.n + "\n"); } catch (e) { print("caught " + e + "\n"); }
local proto = delegate { _cloned = function(src) { this.copied <- true; throw "tbl refused"; } } : { v = 2 };
try {
    local c = clone proto;
    print("table clone ok v=" + c.v + " " + c.copied + " " + proto.rawin("copied") + "\n");
} catch (e) { print("caught " + e + "\n"); }
class Broken { function _cloned(src) { return this.missing; } }
print(typeof clone Broken() + "\n");
