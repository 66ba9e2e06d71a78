// Compile error messages: a block left open, character constants, class names, '@' without a string and
// what const and enum take.
foreach (src in ["while (1) { ", "function f() { local a = 1;", "local ch = 'xy';", "local ch = '';", "local ch = 'z';",
                 "class 7 { }", "class A.5 { }", "local v = @x;", "local v = @\"x\";", "const C = [1];",
                 "enum E { a = {} }"]) {
    try { compilestring(src); print(src + " => compiled\n"); } catch (e) { print(src + " => " + e + "\n"); }
}
