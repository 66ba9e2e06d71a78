// Shift-JIS text in the source passes through byte by byte: lengths count bytes, output keeps them.
local s = "あいう";
print(s.len() + " " + s + "\n");
local t = {};
t["キー"] <- "key";
print(t["キー"] + " " + (s + s).len() + " " + s.slice(2, 4) + "\n");
// A trail byte of 0x5C is a backslash to the lexer, as in any byte string.
local source = "local k = \"" + "\x95" + "\\" + "\x8e\xa6\";";
try { compilestring(source); } catch (e) { print(e + "\n"); }
print(compilestring("return \"\x95\\\\\";")().len() + "\n");
