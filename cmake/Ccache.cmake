# Use ccache when the machine has it; rebuilds in CI and at the desk then cost little.
find_program(CORVEL_CCACHE ccache)
if(CORVEL_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${CORVEL_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CORVEL_CCACHE})
endif()
