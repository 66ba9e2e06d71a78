// A screen script: a scene function that loops and suspends once a frame.
function scene() {
    local n = 0;
    while (true) {
        n += 1;
        if (n % 60 == 0) print("frame " + n);
        Suspend();
    }
}
scene();
