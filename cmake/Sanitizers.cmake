# Applies the chosen sanitizer to every target configured after this point,
# JUCE included, so instrumented and plain code never mix.
if(MORVEX_SANITIZER STREQUAL "address")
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
