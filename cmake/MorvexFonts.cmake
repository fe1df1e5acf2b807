# The font faces the GUI asks for by family name, embedded as binary data (namespace MorvexFonts),
# and the licence notices of their Debian packages, copied beside the built programs and
# installed beside the installed one.
include(GNUInstallDirs)

set(MORVEX_FONT_FILES
    /usr/share/fonts/truetype/dseg/DSEG14Classic-Italic.ttf
    /usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf
    /usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Medium.ttf
    /usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf
    /usr/share/fonts/truetype/lato/Lato-Regular.ttf
    /usr/share/fonts/truetype/lato/Lato-Bold.ttf
    /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
    /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf)

foreach(font IN LISTS MORVEX_FONT_FILES)
    if(NOT EXISTS "${font}")
        message(FATAL_ERROR "Missing font ${font}: run scripts/install-deps.sh")
    endif()
endforeach()

juce_add_binary_data(morvex_fonts NAMESPACE MorvexFonts HEADER_NAME MorvexFonts.h
    SOURCES ${MORVEX_FONT_FILES})
set_target_properties(morvex_fonts PROPERTIES POSITION_INDEPENDENT_CODE ON)

set(MORVEX_FONT_PACKAGES fonts-dseg fonts-roboto-unhinted fonts-lato fonts-liberation2)
foreach(package IN LISTS MORVEX_FONT_PACKAGES)
    set(notice "${CMAKE_BINARY_DIR}/font-licences/${package}.txt")
    configure_file("/usr/share/doc/${package}/copyright" "${notice}" COPYONLY)
    install(FILES "${notice}" DESTINATION "${CMAKE_INSTALL_BINDIR}/font-licences")
endforeach()
