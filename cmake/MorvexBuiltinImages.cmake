# The GUI's built-in images (the maker's logo, the clear-button icon and the patch rows'
# heart and alpha icons): drawn at build by
# morvex_builtin_images and embedded as binary data (namespace BinaryData) in the GUI library.
set(MORVEX_BUILTIN_IMAGE_DIR "${CMAKE_BINARY_DIR}/builtin-images")
set(MORVEX_BUILTIN_IMAGES
    "${MORVEX_BUILTIN_IMAGE_DIR}/KVlogowhiteorangedot.png"
    "${MORVEX_BUILTIN_IMAGE_DIR}/exit_icon.png"
    "${MORVEX_BUILTIN_IMAGE_DIR}/heart_outline_icon.png"
    "${MORVEX_BUILTIN_IMAGE_DIR}/heart_icon.png"
    "${MORVEX_BUILTIN_IMAGE_DIR}/alpha_icon.png"
    "${MORVEX_BUILTIN_IMAGE_DIR}/plus_icon.PNG"
    "${MORVEX_BUILTIN_IMAGE_DIR}/minus_icon.png"
    "${MORVEX_BUILTIN_IMAGE_DIR}/sort_icon.png"
    "${MORVEX_BUILTIN_IMAGE_DIR}/refresh_icon.PNG"
    "${MORVEX_BUILTIN_IMAGE_DIR}/folder_icon.png"
    "${MORVEX_BUILTIN_IMAGE_DIR}/delete_icon.png")

add_custom_command(OUTPUT ${MORVEX_BUILTIN_IMAGES}
    COMMAND morvex_builtin_images "${MORVEX_BUILTIN_IMAGE_DIR}"
    DEPENDS morvex_builtin_images
    COMMENT "Drawing the built-in images"
    VERBATIM)

# juce_add_binary_data wants its files at configure time; the build redraws them before use.
file(MAKE_DIRECTORY "${MORVEX_BUILTIN_IMAGE_DIR}")
foreach(image IN LISTS MORVEX_BUILTIN_IMAGES)
    if(NOT EXISTS "${image}")
        file(TOUCH "${image}")
    endif()
endforeach()

juce_add_binary_data(morvex_builtin_image_data SOURCES ${MORVEX_BUILTIN_IMAGES})
set_target_properties(morvex_builtin_image_data PROPERTIES POSITION_INDEPENDENT_CODE ON)
# The encoder's own rule depends only on the file list; make it follow the drawn images too.
add_custom_command(
    OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_morvex_builtin_image_data/JuceLibraryCode/BinaryData1.cpp"
    APPEND DEPENDS ${MORVEX_BUILTIN_IMAGES})

target_link_libraries(morvex_gui PUBLIC morvex_fonts morvex_builtin_image_data)
