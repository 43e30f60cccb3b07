# Run by CPack on the staged package, to do what Debian's tools do to a
# package: the program loses the compiler's .comment and .note sections
# too (dh_strip), and lintian's overrides go in (dh_lintian).
set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
execute_process(COMMAND strip --remove-section=.comment --remove-section=.note ${root}/${CPACK_LIFESIM_PROGRAM}
  COMMAND_ERROR_IS_FATAL ANY)
file(MAKE_DIRECTORY ${root}/share/lintian/overrides)
file(COPY_FILE ${CPACK_LIFESIM_LINTIAN_OVERRIDES} ${root}/share/lintian/overrides/lifesim)
