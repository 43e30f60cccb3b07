# The game's words in other languages: each po/<lang>.po is checked and
# compiled into locale/<lang>/LC_MESSAGES/lifesim.mo of the build tree, where
# the game finds it beside content/, as it finds share/locale from
# share/lifesim when installed. `make pot` brings po/lifesim.pot and the
# catalogues up to date with the sources.
find_program(LIFESIM_MSGFMT msgfmt)
if(NOT LIFESIM_MSGFMT)
  message(FATAL_ERROR "msgfmt is missing: install the gettext package (sh scripts/deps.sh game)")
endif()
set(LIFESIM_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)
file(GLOB LIFESIM_CATALOGUES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(LIFESIM_MO_FILES "")
foreach(po ${LIFESIM_CATALOGUES})
  get_filename_component(lang ${po} NAME_WE)
  set(mo ${LIFESIM_LOCALE_DIR}/${lang}/LC_MESSAGES/lifesim.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LIFESIM_LOCALE_DIR}/${lang}/LC_MESSAGES
    COMMAND ${LIFESIM_MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po} VERBATIM)
  list(APPEND LIFESIM_MO_FILES ${mo})
endforeach()

# The catalogue tool, and the pseudo-language made from the template, for
# the tests: they draw every screen in it to find texts that do not fit.
if(LIFESIM_BUILD_TESTS)
  add_executable(lifesim_texts tools/texts/main.cpp tools/texts/Texts.cpp)
  target_link_libraries(lifesim_texts PRIVATE nlohmann_json::nlohmann_json lifesim_source_tree)
  set(pseudo_po ${CMAKE_BINARY_DIR}/po/pseudo.po)
  set(pseudo_mo ${LIFESIM_LOCALE_DIR}/pseudo/LC_MESSAGES/lifesim.mo)
  add_custom_command(OUTPUT ${pseudo_mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/po ${LIFESIM_LOCALE_DIR}/pseudo/LC_MESSAGES
    COMMAND sh ${CMAKE_SOURCE_DIR}/tools/texts/pseudo.sh ${CMAKE_SOURCE_DIR}/po/lifesim.pot $<TARGET_FILE:lifesim_texts> ${pseudo_po}
    COMMAND ${LIFESIM_MSGFMT} --check -o ${pseudo_mo} ${pseudo_po}
    DEPENDS ${CMAKE_SOURCE_DIR}/po/lifesim.pot ${CMAKE_SOURCE_DIR}/tools/texts/pseudo.sh lifesim_texts VERBATIM)
  list(APPEND LIFESIM_MO_FILES ${pseudo_mo})
  add_custom_target(pot
    COMMAND sh ${CMAKE_SOURCE_DIR}/tools/texts/pot.sh ${CMAKE_SOURCE_DIR} $<TARGET_FILE:lifesim_texts> ${CMAKE_SOURCE_DIR}/po/lifesim.pot
    COMMAND sh -c "sh tools/texts/merge.sh po/lifesim.pot po/*.po"
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DEPENDS lifesim_texts VERBATIM)
endif()
add_custom_target(lifesim_catalogues ALL DEPENDS ${LIFESIM_MO_FILES})
add_dependencies(lifesim lifesim_catalogues)
# The tests read the catalogues of the build tree.
target_compile_definitions(lifesim_source_tree INTERFACE LIFESIM_BUILD_LOCALE_DIR="${LIFESIM_LOCALE_DIR}")
