// String building: one string grown by 20,000 appends of one character.
local s = "";
for (local i = 0; i < 20000; i++)
    s += "x";
