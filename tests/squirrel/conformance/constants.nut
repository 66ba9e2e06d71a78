// const and enum: values fixed at compile time, visible to later code, usable in expressions and switch.
const ANSWER = 42;
const NAME = "constant";
const RATIO = 0.5;
const NEG = -3;
enum Fruit { Apple, Banana = 10, Cherry, Date = "d", Elder = 2.5 }
print(ANSWER + " " + NAME + " " + RATIO + " " + NEG + "\n");
print(Fruit.Apple + " " + Fruit.Banana + " " + Fruit.Cherry + " " + Fruit.Date + " " + Fruit.Elder + "\n");
function pick(f) {
    switch (f) {
    case Fruit.Apple: return "apple";
    case Fruit.Cherry: return "cherry";
    default: return "other";
    }
}
print(pick(0) + " " + pick(1) + " " + pick(10) + "\n");
function usesConst() { return ANSWER * 2; }
print(usesConst() + "\n");
local ANSWER_LOCAL = ANSWER;
print(ANSWER_LOCAL + " " + typeof Fruit + "\n");
print(getconsttable().ANSWER + "\n");
local code = compilestring("return ANSWER + 1;");
print(code() + "\n");
