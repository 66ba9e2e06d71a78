// Statements: if, loops, foreach over every container, switch, break and continue.
function classify(n) {
    if (n < 0) return "neg";
    else if (n == 0) return "zero";
    else return "pos";
}
print(classify(-3) + " " + classify(0) + " " + classify(9) + "\n");

local i = 0, s = "";
while (i < 5) { i++; if (i == 2) continue; if (i == 4) break; s += i; }
print("while " + s + "\n");

i = 10; s = "";
do { s += i; i++; } while (i < 3);
print("do " + s + "\n");

s = "";
for (local j = 0; j < 10; j += 3) s += j + ",";
print("for " + s + "\n");

s = "";
for (local a = 0; a < 3; a++)
    for (local b = 0; b < 3; b++) {
        if (b == 1) continue;
        if (a == 2) break;
        s += a + "" + b + " ";
    }
print("nested " + s + "\n");

local n = 0;
for (;;) { if (++n > 3) break; }
print("forever " + n + "\n");

s = "";
foreach (idx, val in ["a", "b", "c"]) s += idx + val;
print("array " + s + "\n");
s = "";
foreach (val in [3, 4]) s += val;
print("values " + s + "\n");
s = "";
foreach (idx, ch in "hi") s += idx + ":" + ch + " ";
print("string " + s + "\n");
local t = {one = 1, two = 2, three = 3};
local sum = 0, keys = 0;
foreach (k, v in t) { sum += v; keys++; }
print("table " + sum + " " + keys + "\n");
s = "";
foreach (v in []) s += v;
print("empty [" + s + "]\n");

function sw(x) {
    local r = "";
    switch (x) {
    case 1:
        r += "one ";
    case 2:
        r += "two ";
        break;
    case "str":
        r += "string ";
        break;
    default:
        r += "default ";
    }
    return r;
}
print(sw(1) + "| " + sw(2) + "| " + sw("str") + "| " + sw(7) + "\n");
s = "";
for (local k = 0; k < 4; k++) {
    switch (k) {
    case 1: continue;
    case 3: s += "three"; break;
    default: s += k;
    }
    s += ";";
}
print("switch in loop " + s + "\n");
{
    local scoped = "inner";
    print(scoped + "\n");
}
local scoped = "outer";
print(scoped + "\n");
