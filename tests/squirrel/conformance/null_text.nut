// Null turned into text reads as a null address, in concatenation, += and print.
local v = null;
local joined = "v=" + v;
print(joined + " " + joined.len() + "\n");
local t = "k";
t += v;
print(t + "\n");
print(null);
print("\n" + (null + "") + "\n");
local text = [] + "";
print(text.slice(0, 10) + " " + (text.find("0x0x") == null) + "\n");
