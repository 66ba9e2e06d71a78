// Reference cycles of every container kind are collected; reference counting frees the rest at once.
local released = [];
function makeCycles(n) {
    for (local i = 0; i < n; i++) {
        local a = {}, b = [], c = {};
        a.b <- b; b.append(c); c.a <- a;
    }
}
makeCycles(10);
local freed = collectgarbage();
print("freed at least 30: " + (freed >= 30) + "\n");
print("nothing left: " + collectgarbage() + "\n");
class Node { next = null; }
local x = Node(), y = Node();
x.next = y; y.next = x;
local wx = x.weakref();
x = null; y = null;
print("alive before collection: " + (wx.ref() != null) + "\n");
collectgarbage();
print("gone after collection: " + (wx.ref() == null) + "\n");
local t = {};
local wt = t.weakref();
t = null;
print("acyclic freed at once: " + (wt.ref() == null) + "\n");
local holder = {};
holder.fn <- function() : (holder) { return holder; };
local wf = holder.fn.weakref();
holder = null;
print("closure cycle alive: " + (wf.ref() != null) + "\n");
collectgarbage();
print("closure cycle: " + (wf.ref() == null) + "\n");
for (local i = 0; i < 200000; i++) { local n = {}; n.self <- n; }
print("long run done\n");
