// Number literals: "0x" alone is 0, 08 and 09 are decimal, and a run of digits and dots is one float whose
// value is its longest valid prefix.
foreach (src in ["return 0x;", "return 0X + 1;", "return 09;", "return 08 + 1;", "return 019;", "return 007;",
                 "return 2.5.1;", "return 1..5;", "return 1.;", "return 3.0e2.5;", "return 1e;", "return 0x123456789;"]) {
    try {
        local r = compilestring(src)();
        print(src + " => " + r + " (" + typeof r + ")\n");
    } catch (e) { print(src + " => error: " + e + "\n"); }
}
