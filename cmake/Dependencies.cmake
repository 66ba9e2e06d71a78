# Libraries found on the system; test.sh and run.sh install the Debian packages that provide them.
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(ZLIB REQUIRED)
if(CORVEL_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
