# A program that loads the built bundles through JUCE's own plug-in hosting, as a host does. It
# compiles its own copy of JUCE with hosting switched on (the LV2 host's lilv, serd and sord come
# with JUCE's sources) and links the image libraries the plug-in links. Warnings apply to the
# program's own sources only: JUCE's modules compile into it too.
#   pondrel_add_hosting_program(<name> LV2 <ON|OFF> SOURCES <files...>)
function(pondrel_add_hosting_program name)
  cmake_parse_arguments(arg "" "LV2" "SOURCES" ${ARGN})
  set(lv2 0)
  if(arg_LV2)
    set(lv2 1)
  endif()
  add_executable(${name} ${arg_SOURCES})
  set_source_files_properties(${arg_SOURCES} PROPERTIES COMPILE_OPTIONS "${pondrel_warning_flags}")
  add_dependencies(${name} PondrelTX5148_VST3)
  target_link_libraries(${name} PRIVATE
    juce::juce_audio_processors juce::juce_gui_extra juce::juce_recommended_config_flags pondrel_image_libs)
  target_include_directories(${name} PRIVATE "${pondrel_tests_dir}" "${PROJECT_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=${lv2}
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)
endfunction()
