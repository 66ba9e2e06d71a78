// LOCALS in the error report: a frame's free variables first, in the order declared, then the other locals
// newest first; foreach's iterator is listed, and its index when there is no key variable.
local p = 1, q = 2;
local f = function(a) : (p, q) {
    local c = 3;
    return a.nothing;
};
try { f.call(this, 7); } catch (e) { print("caught\n"); }
function scan(list) {
    foreach (item in list)
        if (item == 30)
            return item.missing;
}
try { scan.call(this, [10, 20, 30, 40]); } catch (e) { print("caught\n"); }
function pairs(list) {
    foreach (k, v in list)
        if (v == "b")
            return v.missing;
}
try { pairs.call(this, ["a", "b"]); } catch (e) { print("caught\n"); }
