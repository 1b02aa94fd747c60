# A Wine prefix inside the build tree, never the user's own, for the tests
# that run Windows programs; the two DLL overrides keep Wine from offering to
# install Mono or Gecko.
set(BRELLOW_WINE_ENV
    "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree=d\;mshtml=d")
add_test(NAME wine_prefix COMMAND sh "${CMAKE_SOURCE_DIR}/cmake/make_wine_prefix.sh")
set_tests_properties(wine_prefix PROPERTIES
    ENVIRONMENT "${BRELLOW_WINE_ENV}" FIXTURES_SETUP wine RESOURCE_LOCK wine_prefix)
