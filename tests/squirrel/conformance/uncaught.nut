// An uncaught run-time error: the handler prints the call stack and locals, the runner reports the error.
function divide(a, b) {
    local ratio = a / b;
    return ratio;
}
function compute(values) {
    local total = 0;
    foreach (v in values) total += divide(100, v);
    return total;
}
print("before\n");
compute([5, 0, 2]);
print("never printed\n");
