// Run-time error texts: parameter types, delegating a non-table, delete on arrays and classes, writes with a
// wrong key or into a string, and suspending inside a native callback.
foreach (i, f in [function() { newthread(3); }, function() { [1].sort(5); }, function() { delegate {} : [3]; },
    function() { delegate {} : 5; }, function() { local l = [1, 2]; delete l[0]; },
    function() { local K = class { q = 1 }; delete K.q; }, function() { local l = [1]; l["k"] = 2; },
    function() { local l = [1]; l[3] = 2; }, function() { local w = "hey"; w[1] = 65; }, function() { local n = 5; n.x = 1; },
    function() { return newthread(function() { [2, 1].sort(function(a, b) { suspend(0); return 0; }); }).call(); }]) {
    try { f(); print(i + ": no error\n"); } catch (e) { print(i + ": " + e + "\n"); }
}
