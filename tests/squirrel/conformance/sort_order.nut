// array.sort is a heap sort: elements that compare equal come out in its order, not the input's; a compare
// function that calls an element smaller than itself still ends.
function show(a) { local s = ""; foreach (v in a) s += v + " "; return s; }
local pairs = ["d1", "b1", "c2", "a1", "e2", "f1", "g2"];
pairs.sort(function(x, y) { return x[1] - y[1]; });
print(show(pairs) + "\n");
local mixed = [2, 1.0, 1, 2.0, 1];
mixed.sort();
local s = "";
foreach (v in mixed) s += v + (typeof v).slice(0, 1) + " ";
print(s + "\n");
local ties = [[1, "a"], [0, "b"], [1, "c"], [0, "d"], [1, "e"], [0, "f"]];
ties.sort(function(x, y) { return (x[0] - y[0]) * 0.5; });
s = "";
foreach (p in ties) s += p[1];
print(s + "\n");
calls <- 0;
local big = [5, 3, 9, 1, 7, 3, 8, 2];
big.sort(function(x, y) { ::calls++; return y <=> x; });
print(show(big) + calls + "\n");
foreach (n in [1, 2, 5]) {
    local same = array(n, 4);
    same.sort(function(x, y) { return x <= y ? -1 : 1; });
    print("ends " + same.len() + "\n");
}
local zeros = [0.0, 1.5, -0.0, -2.0, 0.0, -0.0];
zeros.sort();
print(show(zeros) + "\n");
local plain = [5, -3, 5, 0, 2147483647, -2147483648, 7], words = ["b", "ab", "", "a", "b"];
plain.sort();
words.sort();
print(show(plain) + "| " + show(words) + "\n");
