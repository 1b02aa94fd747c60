# Two clean builds of brellow.exe from the same source, checked out in two
# places and built in folders of different names and depths, must be the same
# bytes: anyone can then check a downloaded brellow.exe against the commit it
# names.
#   cmake -DSOURCE=<source> -DTOOLCHAIN=<toolchain file> -DOUT=<scratch folder>
#         -P check_reproducible.cmake
foreach(variable SOURCE TOOLCHAIN OUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "check_reproducible.cmake needs -D${variable}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
# The second from a copy of the source elsewhere, without build trees.
set(copy "${OUT}/another checkout")
file(COPY "${SOURCE}/" DESTINATION "${copy}" PATTERN ".git" EXCLUDE REGEX "/build$" EXCLUDE)
set(sources "${SOURCE}" "${copy}")
set(builds "${OUT}/one" "${OUT}/a second build/further down")
foreach(index 0 1)
    list(GET sources ${index} source)
    list(GET builds ${index} build)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S "${source}" -B "${build}" -G "Unix Makefiles"
            "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}" -DCMAKE_BUILD_TYPE=Release
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "configuring ${build} failed:\n${errors}")
    endif()
    execute_process(
        COMMAND ${CMAKE_COMMAND} --build "${build}" --target brellow -j 4
        RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "building ${build} failed:\n${errors}")
    endif()
endforeach()

list(GET builds 0 first)
list(GET builds 1 second)
execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files "${first}/brellow.exe" "${second}/brellow.exe"
    RESULT_VARIABLE different)
if(different)
    execute_process(COMMAND cmp -l "${first}/brellow.exe" "${second}/brellow.exe"
        OUTPUT_VARIABLE bytes ERROR_QUIET)
    string(SUBSTRING "${bytes}" 0 2000 bytes)
    message(FATAL_ERROR "two clean builds differ (offset, then the octal bytes):\n${bytes}")
endif()
file(SIZE "${first}/brellow.exe" size)
message(STATUS "two clean builds in different folders: the same ${size} bytes")
file(REMOVE_RECURSE "${OUT}")
