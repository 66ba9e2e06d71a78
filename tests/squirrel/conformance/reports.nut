// Error reports and threads: the handler at each call boundary an error crosses, the locals it lists, errors and
// suspension in threads, and the limit on nested native calls.
local limit = 3;
local check = function(value) : (limit) { local over = value - limit; if (over > 0) throw "over by " + over; };
try { check.call(this, 5); } catch (e) { print("caught " + e + "\n"); }

function inner() { throw "twice"; }
function outer() { inner.call(this); }
try { outer.acall([this]); } catch (e) { print("caught " + e + "\n"); }
try { inner.pcall(this); } catch (e) { print("pcall is quiet: " + e + "\n"); }
try { inner.pacall([this]); } catch (e) { print("pacall is quiet: " + e + "\n"); }
try { inner(); } catch (e) { print("a plain call is quiet: " + e + "\n"); }

local plain = newthread(function() { local got = suspend(); return "woken with " + got; });
print("suspend without a value hands over the root table: " + (plain.call() == getroottable()) + "\n");
print(plain.wakeup() + "\n");
local failing = newthread(function() { suspend("first"); local inThread = "kept"; throw "thread failure"; });
print(failing.call() + "\n");
try { failing.wakeup(); } catch (e) { print("caught " + e + " " + failing.getstatus() + "\n"); }
local throwsNull = newthread(function() { suspend(1); throw null; });
throwsNull.call();
try { throwsNull.wakeup(); } catch (e) { print("thrown null arrives as " + e + " " + (e == null) + "\n"); }

depth <- 0;
function nest(n) { ::depth = n; return nest.pcall(this, n + 1); }
try { nest(1); } catch (e) { print(e + " at depth " + depth + "\n"); }
