// A compare function is called with the root table as this, in the heap sort's order, whatever kind of
// function it is; an error from it ends the sort and leaves the array as it was.
function show(a) { local s = ""; foreach (v in a) s += v + " "; return s; }
log <- "";
[3, 1, 2, 1].sort(function(x, y) {
    ::log += x + "" + y + (this == ::getroottable() ? " " : "? ");
    return x <=> y;
});
print(log + "\n");

// An order that no consistent function gives, from a plain function, one with a free variable, one with a
// default parameter, one taking extra arguments and one bound to a table.
seed <- 7;
function coin() { ::seed = (::seed * 1103515245 + 12345) & 0x7FFFFFFF; return (::seed >> 16) % 3 - 1; }
local data = [4, 8, 15, 16, 23, 42, 4, 8, 15, 16, 23, 42];
local k = 1;
foreach (f in [function(x, y) { return ::coin(); }, function(x, y) : (k) { return ::coin() * k; },
               function(x, y, z = 1) { return ::coin() * z; }, function(x, y, ...) { return ::coin(); },
               (function(x, y) { return ::coin(); }).bindenv({})]) {
    seed = 7;
    local a = clone data;
    a.sort(f);
    print(show(a) + "\n");
}

calls <- 0;
local keep = [5, 1, 4, 2, 3];
local stop = function(x, y) { if (++::calls == 4) throw "stop at " + ::calls; return x <=> y; };
try { keep.sort(stop); } catch (e) { print(e + "\n"); }
try { keep.sort(function(x, y) { return "no"; }); } catch (e) { print(e + "\n"); }
try { keep.sort(function(x) { return 0; }); } catch (e) { print(e + "\n"); }
print(show(keep) + "\n");

// A sort inside a compare function, and a compare function whose calls make the stack grow under it.
local lists = [[3, 1, 2], [1], [2, 1], [5, 4, 6, 1]];
lists.sort(function(x, y) {
    x.sort();
    y.sort(function(p, q) { return q <=> p; });
    return y.len() - x.len();
});
foreach (l in lists) print(show(l) + "| ");
print("\n");
function deep(n) { return n == 0 ? 0 : 1 + deep(n - 1); }
depth <- 0;
local grow = [6, 2, 9, 4, 1, 7, 3];
grow.sort(function(x, y) { ::depth += 500; ::deep(::depth); return x <=> y; });
print(show(grow) + depth + "\n");
