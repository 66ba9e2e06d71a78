# Use ccache when the machine has it; rebuilds in CI and at the desk then cost little.
find_program(CORVEL_CCACHE ccache)
# The test programs' precompiled headers are cached as well once ccache is told what it may overlook in them.
if(CORVEL_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CORVEL_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CORVEL_CCACHE})
endif()
