# Makes the zip a Windows user gets, in a scratch folder, and checks that it
# holds exactly the program as built and its read-me with Windows line ends,
# naming the version.
#   cmake -DCPACK=... -DCONFIG=.../CPackConfig.cmake -DOUT=dir -DPROGRAM=brellow.exe
#         -DZIP_NAME=brellow-1.0-win32.zip -P check_package.cmake
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" -G ZIP --config "${CONFIG}" -B "${OUT}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${output}")
endif()

set(zip "${OUT}/${ZIP_NAME}")
if(NOT EXISTS "${zip}")
    file(GLOB made "${OUT}/*.zip")
    message(FATAL_ERROR "no ${ZIP_NAME}; cpack made: ${made}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${zip}" OUTPUT_VARIABLE listing)
string(STRIP "${listing}" listing)
string(REPLACE "\n" ";" entries "${listing}")
list(SORT entries)
if(NOT entries STREQUAL "README.txt;brellow.exe")
    message(FATAL_ERROR "the zip holds [${entries}], not [README.txt;brellow.exe]")
endif()

set(unpacked "${OUT}/unpacked")
file(MAKE_DIRECTORY "${unpacked}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${zip}" WORKING_DIRECTORY "${unpacked}")
file(SHA256 "${PROGRAM}" built)
file(SHA256 "${unpacked}/brellow.exe" zipped)
if(NOT built STREQUAL zipped)
    message(FATAL_ERROR "the zip's brellow.exe is not the one built")
endif()

# As hex bytes, each after a "-", since file(READ) as text drops the CRs.
file(READ "${unpacked}/README.txt" readme HEX)
string(REGEX REPLACE "(..)" "-\\1" readme "${readme}")
string(REGEX MATCHALL "-0a" line_ends "${readme}")
string(REGEX MATCHALL "-0d-0a" windows_line_ends "${readme}")
list(LENGTH line_ends lines)
list(LENGTH windows_line_ends windows_lines)
if(lines EQUAL 0 OR NOT lines EQUAL windows_lines)
    message(FATAL_ERROR "README.txt in the zip has ${windows_lines} of ${lines} lines ending in CR LF")
endif()
# The read-me names the version the zip is named by, filled in by the build.
string(REGEX REPLACE "^brellow-(.*)-win32\\.zip$" "\\1" version "${ZIP_NAME}")
file(READ "${unpacked}/README.txt" text)
# A line of its own; file(READ) may or may not have dropped its CR.
string(FIND "${text}" "\nVersion ${version}\n" at)
string(FIND "${text}" "\nVersion ${version}\r\n" at_before_cr)
if(at EQUAL -1 AND at_before_cr EQUAL -1)
    message(FATAL_ERROR "README.txt in the zip has no line \"Version ${version}\"")
endif()
message(STATUS "${ZIP_NAME}: brellow.exe and README.txt, version ${version}")
