# The same 32-bit Windows cross build with clang and lld in place of gcc and
# ld: mingw-w64's headers and import libraries, and gcc's libstdc++, libgcc
# and start-up objects of the posix thread model (GoogleTest needs
# std::condition_variable). This clang does not recognise gcc's library
# folder, named "12-posix" rather than a bare version, so it is asked of gcc
# and named here: its C++ headers to compile, the folder to link from.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(brellow_triple i686-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${brellow_triple})
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${brellow_triple})
set(CMAKE_RC_COMPILER ${brellow_triple}-windres)

# mingw-w64's headers and libraries, and nothing of the host's /usr/include.
set(CMAKE_SYSROOT /usr/${brellow_triple})
set(CMAKE_FIND_ROOT_PATH /usr/${brellow_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

execute_process(COMMAND ${brellow_triple}-gcc-posix -print-libgcc-file-name
    OUTPUT_VARIABLE brellow_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${brellow_libgcc}")
    message(FATAL_ERROR "${brellow_triple}-gcc-posix does not name its libgcc: install g++-mingw-w64-i686")
endif()
get_filename_component(brellow_gcc_dir "${brellow_libgcc}" DIRECTORY)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
    "${brellow_gcc_dir}/include/c++"
    "${brellow_gcc_dir}/include/c++/${brellow_triple}"
    "${brellow_gcc_dir}/include/c++/backward")

# -B finds crtbegin.o and crtend.o, -L the libraries beside them; -pthread
# links winpthreads, which gcc's posix libstdc++ calls.
set(brellow_link_flags "-fuse-ld=lld -B${brellow_gcc_dir} -L${brellow_gcc_dir} -pthread")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static ${brellow_link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${brellow_link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${brellow_link_flags}")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
