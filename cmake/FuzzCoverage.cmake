# The fuzzing build (CORVEL_FUZZ, tests/fuzz/build.sh) leaves out of its coverage what
# tests/fuzz/coverage.ignorelist names, in every library: the linker keeps a template of the standard library
# from whichever object it meets first, so a list given to the fuzz targets' own sources alone would miss it.
if(CORVEL_FUZZ)
    add_compile_options(-fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/tests/fuzz/coverage.ignorelist)
endif()
