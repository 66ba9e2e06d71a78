print("never");
local x = {
  a = 1,
  b = 
};
