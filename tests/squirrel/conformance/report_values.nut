// The error report: an error that is not a string shows as [unknown]; a native function that fails when
// called through call or acall is not reported, a script function is.
local f = function(x) { throw x; };
foreach (v in [42, null, { _tostring = @"table" }, "text"])
    try { f.call(this, v); } catch (e) { print("caught " + typeof e + "\n"); }
try { "xyz".slice.acall(["xyz", 9]); } catch (e) { print("acall: " + e + "\n"); }
try { "xyz".slice.call("xyz", 9); } catch (e) { print("call: " + e + "\n"); }
try { [].top.pcall([]); } catch (e) { print("pcall: " + e + "\n"); }
