// A class is written with '<-' alone: assigning a static, a default member or a method fails. Its own
// functions (rawin, instance, getattributes, ...) are reached by calls only, and neither classes nor
// instances have rawget or rawset.
class Box {
    static LIMIT = 3;
    size = 1;
    function area() { return size * size; }
}
foreach (name in ["LIMIT", "size", "area"])
    try { Box[name] = 9; print(name + " set\n"); } catch (e) { print(name + ": " + e + "\n"); }
try { Box.extra <- 4; print("newslot " + Box.extra + " " + Box.LIMIT + " " + Box().size + "\n"); } catch (e) { print(e + "\n"); }
local r = "";
foreach (f in [function() { return Box.rawin("size"); }, function() { return Box.rawin; },
               function() { return Box.instance; }, function() { return Box.rawget("size"); },
               function() { Box.rawset("size", 2); }, function() { return Box().rawget("size"); },
               function() { Box().rawset("size", 2); }, function() { return Box().rawin("size"); },
               function() { return typeof Box.instance(); }, function() { return Box().getclass; }]) {
    try { local v = f(); r += "ok "; } catch (e) { r += "E "; }
}
print(r + "\n");
try { Box.weakref; } catch (e) { print(e + "\n"); }
print(typeof Box.weakref() + " " + Box.rawin("area") + "\n");
