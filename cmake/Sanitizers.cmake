# Sanitizer builds: CORVEL_SANITIZE=ON for address + undefined behaviour, CORVEL_TSAN=ON for threads.
option(CORVEL_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
option(CORVEL_TSAN "Build with the thread sanitizer" OFF)

if(CORVEL_SANITIZE AND CORVEL_TSAN)
    message(FATAL_ERROR "CORVEL_SANITIZE and CORVEL_TSAN cannot be combined")
endif()

if(CORVEL_SANITIZE)
    # Line tables are all a report needs; full debug information made this build's test programs take several
    # gigabytes of disk, and a full disk fails the tests that write their fixtures. The instrumented code
    # compiles in two thirds of the time at -O1, the level the sanitizers are made for.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g1
                        -O1)
    add_link_options(-fsanitize=address,undefined)
endif()

if(CORVEL_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
