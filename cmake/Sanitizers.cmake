# Applies the chosen sanitizer to every target configured after this point,
# JUCE included, so instrumented and plain code never mix.
if(MORVEX_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "MORVEX_FUZZ needs clang (CC=clang CXX=clang++)")
    endif()
    set(_morvex_san_flags -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined)
elseif(MORVEX_SANITIZER STREQUAL "address")
    set(_morvex_san_flags -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
elseif(MORVEX_SANITIZER STREQUAL "thread")
    set(_morvex_san_flags -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT MORVEX_SANITIZER STREQUAL "")
    message(FATAL_ERROR "Unknown MORVEX_SANITIZER '${MORVEX_SANITIZER}'")
endif()

if(_morvex_san_flags)
    add_compile_options(${_morvex_san_flags})
    add_link_options(${_morvex_san_flags})
endif()
