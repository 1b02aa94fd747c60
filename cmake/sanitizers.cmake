# Native build: the decoder under AddressSanitizer and UndefinedBehaviorSanitizer.
option(BRELLOW_SANITIZE "Build native code with ASan and UBSan" ON)
if(BRELLOW_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    # For the tests of the decoder: no file they load needs a block near this
    # size, so any allocation above it is a check that let a bad size through
    # and fails the test outright.
    set(BRELLOW_SANITIZER_ENV "ASAN_OPTIONS=max_allocation_size_mb=64")
endif()
