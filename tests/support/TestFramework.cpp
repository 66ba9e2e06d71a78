// Compiles the test framework's headers once for every test program of the tree (see corvel_add_test).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
