// weakref() of a weak reference makes a weak reference to that weak reference.
local tbl = { name = "t" };
local first = tbl.weakref();
local second = first.weakref();
print(typeof second + " " + typeof second.ref() + " " + typeof second.ref().ref() + "\n");
print((second.ref() == first) + " " + (second == first) + " " + (second.ref().ref() == tbl) + "\n");
print((5).weakref() + " " + typeof "s".weakref() + "\n");
tbl = null;
print((first.ref() == null) + " " + typeof second.ref() + "\n");
first = null;
print(second.ref() == null);
print("\n");
