// A free variable keeps its captured value: compound assignment, ++ and -- give the new value but never
// store it, even later in the same call; postfix gives the old value.
local cnt = 5, name = "n";
local add = function() : (cnt) { local r = cnt += 3; return r + " " + cnt; };
local pre = function() : (cnt) { local r = ++cnt; return r + " " + cnt; };
local post = function() : (cnt) { local r = cnt++; return r + " " + cnt; };
local down = function() : (cnt) { local r = cnt--; local q = --cnt; return r + " " + q + " " + cnt; };
local many = function() : (cnt) { cnt *= 2; cnt -= 1; cnt %= 3; cnt /= 5; return cnt; };
local text = function() : (name) { local r = name += "!"; return r + " " + name; };
print(add() + " | " + pre() + " | " + post() + " | " + down() + " | " + many() + " | " + text() + " | " + cnt + "\n");
local broken = function() : (name) { return name - 1; };
try { broken(); } catch (e) { print(e + "\n"); }
try { compilestring("local x = 1; local f = function() : (x) { x = 2; };"); } catch (e) { print(e + "\n"); }
