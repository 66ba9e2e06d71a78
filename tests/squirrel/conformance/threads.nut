// Threads: newthread, call, suspend with a value, wakeup with a value, status, errors.
function worker(a, b) {
    print("started with " + a + " " + b + "\n");
    local got = suspend("first");
    print("woken with " + got + "\n");
    got = suspend("second");
    print("woken again with " + got + "\n");
    return "result";
}
local t = newthread(worker);
print(typeof t + " " + t.getstatus() + "\n");
print("call -> " + t.call("x", 1) + "\n");
print(t.getstatus() + "\n");
print("wakeup -> " + t.wakeup("w1") + "\n");
print("wakeup -> " + t.wakeup("w2") + "\n");
print(t.getstatus() + "\n");
try { t.wakeup(); } catch (e) { print(e + "\n"); }

function deep(n) { if (n == 0) return suspend("deep"); return deep(n - 1) + 1; }
local d = newthread(deep);
print(d.call(50) + "\n");
print(d.wakeup(100) + "\n");

local producer = newthread(function() {
    for (local i = 0; i < 3; i++) suspend(i * i);
    return null;
});
local squares = [producer.call()];
while (producer.getstatus() == "suspended") {
    local v = producer.wakeup();
    if (v != null) squares.append(v);
}
print(squares.len() + " " + squares[2] + "\n");

local bad = newthread(function() { suspend(); throw "thread failure"; });
bad.call();
try { bad.wakeup(); } catch (e) { print("caught " + e + "\n"); }
print(bad.getstatus() + "\n");
local again = newthread(function(x) { return x * 2; });
print(again.call(4) + " " + again.call(5) + "\n");
