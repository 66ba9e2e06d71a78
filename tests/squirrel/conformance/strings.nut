// Strings: bytes, indexing, the default delegate, conversions, concatenation and long strings as keys.
local s = "Hello, World";
print(s.len() + " " + s[0] + " " + s[0].tochar() + " " + s.slice(7) + " " + s.slice(0, 5) + " " + s.slice(-5, -1) + "\n");
print(s.find("o") + " " + s.find("o", 5) + " " + s.find("zz") + " " + s.find("") + "\n");
print(s.tolower() + " " + s.toupper() + "\n");
print("123".tointeger() + 1 + " " + "2.5".tofloat() * 2 + " " + "-7".tointeger() + " " + "1e2".tofloat() + "\n");
try { "abc".tointeger(); } catch (e) { print(e + "\n"); }
try { "abc".slice(2, 1); } catch (e) { print(e + "\n"); }
try { "abc".slice(0, 9); } catch (e) { print(e + "\n"); }
print((65).tochar() + (3.7).tointeger() + " " + (3).tofloat() + " " + (10).tostring() + "x " + true.tointeger() + "\n");
print(("a" + "b") + ("" + null) + (1 + "") + (true + "") + (1.25 + "") + "\n");
print(("abc" == "abc") + " " + ("abc" < "abd") + " " + ("ab" < "abc") + " " + ("B" < "a") + "\n");
local bytes = "\x82\xa0\x95\x5c";
print(bytes.len() + " " + (bytes[0] & 0xFF) + " " + (bytes[3] & 0xFF) + "\n");
print("shift-jis:" + "\x82\xa0" + "\n");
local built = "";
for (local i = 0; i < 5; i++) built += i;
print(built + " " + built.len() + "\n");
print(typeof s.len + " " + typeof "x".weakref() + "\n");
local interned = "key";
local t = {};
t[interned] <- 1;
t["k" + "ey"] = 2;
print(t.len() + " " + t.key + "\n");
local long1 = "", long2 = "", long3 = "";
for (local i = 0; i < 200; i++) {
    long1 += "x";
    long2 += i == 100 ? "y" : "x";
    long3 += "x";
}
local byLong = {};
byLong[long1] <- "found";
print("long strings " + (long1 == long2) + " " + (long1 == long3) + " " + byLong[long3] + " " + (long2 in byLong) + "\n");
print(format("[%5d][%-5s][%05.1f][%x][%X][%c][%%][%s]", 42, "ab", 3.14159, 255, 255, 65, "end") + "\n");
try { format("%d"); } catch (e) { print(e + "\n"); }
try { format("%d", "x"); } catch (e) { print(e + "\n"); }
