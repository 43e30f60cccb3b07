# cmake -DIN=FILE -DOUT=FILE -DTEXT=PATH -P DocLinks.cmake
# Writes the Markdown text IN (PATH: where it is in the source tree, as
# docs/driver.md) as it is installed, to OUT. Only the README, docs/ and the
# licence are installed: a link to another file of the sources (a test's
# README) becomes its words alone; the links to the other texts lead to their
# compressed copies (x.md to x.md.gz), and those to the licence to the
# copyright file, which holds it.
file(READ ${IN} text)
get_filename_component(folder "${TEXT}" DIRECTORY)
string(REGEX MATCHALL "\\[[^]]*\\]\\([^)]*\\)" links "${text}")
foreach(link IN LISTS links)
  string(REGEX REPLACE "^\\[([^]]*)\\]\\(([^)]*)\\)$" "\\1" words "${link}")
  string(REGEX REPLACE "^\\[([^]]*)\\]\\(([^)]*)\\)$" "\\2" target "${link}")
  # Addresses (https:, mailto:) and places in the same text stay as they are.
  if(target MATCHES "^[a-z]+:" OR target MATCHES "^#")
    continue()
  endif()
  string(REGEX REPLACE "#.*$" "" target "${target}")
  if(folder)
    set(target "${folder}/${target}")
  endif()
  cmake_path(SET target NORMALIZE "${target}")
  if(NOT target MATCHES "^(README\\.md|LICENSE|docs/.*)$")
    string(REPLACE "${link}" "${words}" text "${text}")
  endif()
endforeach()
string(REGEX REPLACE "\\]\\(([^):#]*)\\.md([)#])" "](\\1.md.gz\\2" text "${text}")
string(REPLACE "](LICENSE)" "](copyright)" text "${text}")
string(REPLACE "](../LICENSE)" "](../copyright)" text "${text}")
file(WRITE ${OUT} "${text}")
