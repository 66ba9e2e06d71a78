// Arrays: construction, indexing, the default delegate's methods, sorting and errors.
local a = [1, "two", 3.0, null, [5]];
print(a.len() + " " + a[1] + " " + a[4][0] + " " + a[3] + "\n");
local b = array(3, "x");
print(b.len() + " " + b[2] + " " + array(2)[0] + "\n");
local s = [];
s.append(1); s.push(2); s.extend([3, 4]);
print(s.len() + " top " + s.top() + " pop " + s.pop() + " len " + s.len() + "\n");
s.insert(0, "first"); s.insert(s.len(), "last");
print(s[0] + " " + s[s.len() - 1] + " removed " + s.remove(1) + " now " + s.len() + "\n");
s.resize(2); print("resized " + s.len() + "\n");
s.resize(4, 0); print("padded " + s[3] + "\n");
local r = [1, 2, 3]; r.reverse();
print(r[0] + "" + r[1] + r[2] + "\n");
local sl = [0, 1, 2, 3, 4];
local part = sl.slice(1, 3), tail = sl.slice(-2), all = sl.slice(0);
print(part.len() + ":" + part[0] + part[1] + " " + tail[0] + tail[1] + " " + all.len() + "\n");
local nums = [5, 3, 9, 1, 7, 3];
nums.sort();
local out = ""; foreach (n in nums) out += n + " ";
print("sorted " + out + "\n");
nums.sort(function(x, y) { return y <=> x; });
out = ""; foreach (n in nums) out += n + " ";
print("desc " + out + "\n");
local words = ["pear", "apple", "fig"];
words.sort(function(x, y) { return x.len() - y.len(); });
print(words[0] + " " + words[1] + " " + words[2] + "\n");
local mixed = [2.5, 1, 3];
mixed.sort();
print(mixed[0] + " " + mixed[1] + " " + mixed[2] + "\n");
local stable = [[1, "a"], [0, "b"], [1, "c"], [0, "d"]];
stable.sort(function(x, y) { return x[0] - y[0]; });
out = ""; foreach (p in stable) out += p[1];
print("stable " + out + "\n");
local c = clone a;
c[0] = "changed";
print(a[0] + " " + c[0] + "\n");
a[0] = 100;
print(a[0] + "\n");
try { a[10] = 1; } catch (e) { print(e + "\n"); }
try { local x = a[-1]; } catch (e) { print(e + "\n"); }
try { [].pop(); } catch (e) { print(e + "\n"); }
try { [].top(); } catch (e) { print(e + "\n"); }
try { [1].remove(3); } catch (e) { print(e + "\n"); }
try { [3, "a"].sort(); } catch (e) { print(e + "\n"); }
try { [1, 2].sort(function(x, y) { return "bad"; }); } catch (e) { print(e + "\n"); }
local nested = [[1, 2], [3, 4]];
print(nested[1][0] + "\n");
nested.clear();
print(nested.len() + " " + (1 in [5, 6]) + " " + (2 in [5, 6]) + "\n");
local grid = [];
for (local i = 0; i < 3; i++) { grid.append([]); for (local j = 0; j < 3; j++) grid[i].append(i * j); }
print(grid[2][2] + " " + typeof grid + "\n");
