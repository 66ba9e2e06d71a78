// Subtracting an integer constant is a subtraction for every type: meta methods, error texts and strings see
// '-', while ++ and -- on a string still append.
class Meter {
    function _sub(o) { return "minus " + o; }
    function _add(o) { return "plus " + o; }
}
local m = Meter();
print((m - 4) + " | " + (m + 4) + " | " + (m - -2) + "\n");
foreach (f in [function() { local s = "w"; return s - 2; }, function() { local s = "w"; s -= 1; return s; },
               function() { local n = null; return n - 5; }, function() { local t = { v = "x" }; t.v -= 1; return t.v; }])
    try { print(f() + "\n"); } catch (e) { print(e + "\n"); }
local i = 7, f = 2.5;
i -= 3;
print((i - 1) + " " + (f - 1) + " " + (10 - 2147483647 - 1) + " " + (i - -2147483648) + "\n");
local s = "q";
s++;
s--;
print(s + "\n");
