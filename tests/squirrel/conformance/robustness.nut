// Broken or hostile scripts end in errors, never in a crash: deep nesting, long chains, cycles, huge sizes.
local head = null;
for (local i = 0; i < 300000; i++) head = {next = head};
head = null;
print("a long chain is freed\n");
local a = {}, b = {};
a.setdelegate(b);
try { b.setdelegate(a); } catch (e) { print(e + "\n"); }
local src = "";
for (local i = 0; i < 20000; i++) src += "(";
try { compilestring(src); } catch (e) { print(e + "\n"); }
src = "";
for (local i = 0; i < 20000; i++) src += "{";
try { compilestring(src); } catch (e) { print(e + "\n"); }
try { compilestring("local s = \"unterminated"); } catch (e) { print(e + "\n"); }
try { compilestring("local s = \"bad \\q escape\";"); } catch (e) { print(e + "\n"); }
try { compilestring("/* open comment"); } catch (e) { print(e + "\n"); }
try { compilestring("x = 1 }"); } catch (e) { print(e + "\n"); }
try { compilestring("break;"); } catch (e) { print(e + "\n"); }
try { compilestring("local a = 1 local b = 2"); } catch (e) { print(e + "\n"); }
try { compilestring("0x123456789"); } catch (e) { print(e + "\n"); }
function viaCall(n) { return viaCall.pcall(this, n + 1); }
try { viaCall(0); } catch (e) { print(e + "\n"); }
local t = {};
t.setdelegate({ _tostring = function() { return "" + this; } });
try { print((t + "").slice(0, 6) + "\n"); } catch (e) { print(e + "\n"); }
try { array(2000000000); } catch (e) { print(e + "\n"); }
try { [].resize(-1); } catch (e) { print(e + "\n"); }
try { array(-1); } catch (e) { print(e + "\n"); }
try { "x"[-1]; } catch (e) { print(e + "\n"); }
try { "abc".slice(-9); } catch (e) { print(e + "\n"); }
print("still alive\n");
