# The JUCE modules compiled once into one static library that the engine,
# the application, the tests and the benchmarks all link.
add_library(morvex_juce STATIC)

target_link_libraries(morvex_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_audio_formats
        juce::juce_audio_devices
        juce::juce_audio_basics
        juce::juce_dsp
        juce::juce_gui_extra
        juce::juce_gui_basics
        juce::juce_graphics
        juce::juce_data_structures
        juce::juce_events
        juce::juce_core
    PUBLIC
        juce::juce_recommended_config_flags
        PkgConfig::MORVEX_CODECS)

# The JACK device type beside ALSA. Only the device module reads the switch, so it is set on that
# one file and the rest of the project builds as before.
set_source_files_properties("${JUCE_MODULES_DIR}/juce_audio_devices/juce_audio_devices.cpp"
    TARGET_DIRECTORY morvex_juce
    PROPERTIES
        COMPILE_DEFINITIONS "JUCE_JACK=1;JUCE_JACK_CLIENT_NAME=\"Morvex3\""
        INCLUDE_DIRECTORIES "${MORVEX_JACK_INCLUDE_DIRS}")

target_compile_definitions(morvex_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_PLUGINHOST_VST3=0
        JUCE_PLUGINHOST_LADSPA=0
        JUCE_PLUGINHOST_LV2=0
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# Consumers see the module headers and settings the library was built with.
target_include_directories(morvex_juce INTERFACE
    $<TARGET_PROPERTY:morvex_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(morvex_juce INTERFACE
    $<TARGET_PROPERTY:morvex_juce,COMPILE_DEFINITIONS>)

set_target_properties(morvex_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
