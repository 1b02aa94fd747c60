# One warning set for every target of ours, in every preset. Included last
# from the top CMakeLists, it walks the targets the tree has declared, so a
# target added anywhere below gets the set without asking for it. Code built
# here from outside the tree (GoogleTest in the Windows build) keeps its own
# flags, and its warnings never stop our build.
#
# Warnings are errors where CMAKE_COMPILE_WARNING_AS_ERROR is on: the presets
# turn it on when CI is set in the environment (see CMakePresets.json), so a
# local build shows warnings while work is under way and CI refuses them.

set(BRELLOW_WARNINGS -Wall -Wextra -Wshadow -Wconversion)

function(brellow_apply_warnings directory)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${directory}" NORMALIZE ours)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()
        if(ours)
            # C and C++ only: the resource compiler takes none of these.
            target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:C,CXX>:${BRELLOW_WARNINGS}>")
        else()
            set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        brellow_apply_warnings("${subdirectory}")
    endforeach()
endfunction()

brellow_apply_warnings("${CMAKE_SOURCE_DIR}")
