// thread.call(): a suspended thread refuses with null; an error inside the call is passed on unreported,
// while wakeup() reports it.
local busy = newthread(function() { suspend(1); return 2; });
busy.call();
try { busy.call(); print("accepted\n"); } catch (e) { print("caught " + typeof e + "\n"); }
print(busy.getstatus() + " " + busy.wakeup() + " " + busy.getstatus() + "\n");
local early = newthread(function() { throw "early"; });
try { early.call(); } catch (e) { print("call: " + e + " " + early.getstatus() + "\n"); }
local sorting = newthread(function() { [2, 1].sort(function(x, y) { throw "in compare"; }); });
try { sorting.call(); } catch (e) { print("call: " + e + "\n"); }
local late = newthread(function() { suspend(0); throw "late"; });
late.call();
try { late.wakeup(); } catch (e) { print("wakeup: " + e + "\n"); }
