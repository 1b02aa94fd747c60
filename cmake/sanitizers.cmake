# Native build: the decoder under AddressSanitizer and UndefinedBehaviorSanitizer.
option(BRELLOW_SANITIZE "Build native code with ASan and UBSan" ON)
if(BRELLOW_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
