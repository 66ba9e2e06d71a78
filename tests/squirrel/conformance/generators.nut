// Generators: yield and resume, foreach over a generator, states, and generators holding traps and locals.
function range(n) {
    for (local i = 0; i < n; i++) yield i;
    return "finished";
}
local g = range(3);
print(typeof g + " " + g.getstatus() + "\n");
print((resume g) + " " + (resume g) + " " + (resume g) + " " + (resume g) + " " + g.getstatus() + "\n");
try { resume g; } catch (e) { print(e + "\n"); }
local out = "";
foreach (idx, val in range(4)) out += idx + ":" + val + " ";
print(out + "\n");
function fibgen() { local a = 0, b = 1; while (true) { yield a; local t = a + b; a = b; b = t; } }
out = "";
local f = fibgen();
for (local i = 0; i < 10; i++) out += (resume f) + " ";
print(out + "\n");
function guarded() {
    try { yield "before"; throw "inside"; } catch (e) { yield "caught " + e; }
    yield "after";
}
out = "";
foreach (v in guarded()) out += v + "; ";
print(out + "\n");
function withArgs(prefix, ...) { for (local i = 0; i < vargc; i++) yield prefix + vargv[i]; }
out = "";
foreach (v in withArgs("#", "a", "b")) out += v;
print(out + "\n");
function selfResume() { yield resume current; }
current <- selfResume();
try { resume current; } catch (e) { print(e + "\n"); }
local obj = { n = 5, function gen() { yield this.n; yield n * 2; } };
out = "";
foreach (v in obj.gen()) out += v + " ";
print(out + "\n");
function outerGen() { foreach (v in range(2)) yield "o" + v; }
out = "";
foreach (v in outerGen()) out += v;
print(out + "\n");
function failing() { yield 1; throw "gen error"; }
local fg = failing();
resume fg;
try { resume fg; } catch (e) { print(e + " " + fg.getstatus() + "\n"); }
