# Builds the wheel's core and the command line (everything but the window)
# with clang as well, its warnings taken as errors: the code is C++20 that both
# compilers take, not GCC's dialect of it. Run by ctest:
#   cmake -DSOURCE=... -DBINARY=... -DCXX=clang++-14 [-DLAUNCHER=ccache] -P BuildWithClang.cmake
set(Configure ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-Werror
    -DPULSEDISC_BUILD_APP=OFF -DPULSEDISC_BUILD_TESTS=OFF)
if(LAUNCHER)
    list(APPEND Configure -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
execute_process(COMMAND ${Configure} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target pulsedisc_cli
                COMMAND_ERROR_IS_FATAL ANY)
