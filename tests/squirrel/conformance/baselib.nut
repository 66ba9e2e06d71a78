// The base library and the runner's additions: type, array, assert, compilestring, root table, stack infos,
// ARGS, weak references, clock and format.
print(type(1) + " " + type("s") + " " + type([]) + " " + type(print) + " " + type(null) + "\n");
class T { function _typeof() { return "custom"; } }
print(type(T()) + " " + typeof T() + "\n");
local arr = array(3, 7);
print(arr.len() + " " + arr[1] + "\n");
assert(true);
local code = compilestring("return 6 * 7;", "inline");
print(code() + "\n");
try { compilestring("return +;"); } catch (e) { print("compile error: " + e + "\n"); }
print((getroottable() == ::getroottable()) + " " + ("print" in getroottable()) + "\n");
rootvalue <- "in root";
print(::rootvalue + " " + getroottable().rootvalue + "\n");
function where() { local infos = getstackinfos(1); return infos.func + " " + infos.src + " " + infos.line; }
print(where() + "\n");
function withLocals(a) { local b = a + 1; return getstackinfos(1).locals.b; }
print(withLocals(1) + "\n");
print(typeof ARGS + " " + ARGS.len() + " " + ARGS[0] + " " + ARGS[1] + "\n");
local obj = {};
local w = obj.weakref();
print(typeof w + " " + (w.ref() == obj) + "\n");
obj = null;
print((w.ref() == null) + "\n");
print((5).weakref() + " " + typeof (5).weakref() + "\n");
print(typeof clock() + " " + (clock() >= 0.0) + "\n");
print(format("%s=%d", "x", 5) + " " + format("%.3f", 2.0) + " " + format("%d%%", 50) + "\n");
print(_version_ + " " + _intsize_ + " " + _floatsize_ + " " + _charsize_ + "\n");
local env = { v = "env" };
local unbound = function() { return v; };
print(unbound.bindenv(env)() + "\n");
print(collectgarbage() >= 0 ? "collected\n" : "?\n");
