# cmake -DIN=FILE -DOUT=FILE -P DocLinks.cmake
# Writes the Markdown text IN as it is installed, to OUT: its links to the
# other texts lead to their compressed copies (x.md to x.md.gz), and its
# links to the licence to the copyright file, which holds it.
file(READ ${IN} text)
string(REGEX REPLACE "\\]\\(([^):#]*)\\.md([)#])" "](\\1.md.gz\\2" text "${text}")
string(REPLACE "](LICENSE)" "](copyright)" text "${text}")
string(REPLACE "](../LICENSE)" "](../copyright)" text "${text}")
file(WRITE ${OUT} "${text}")
