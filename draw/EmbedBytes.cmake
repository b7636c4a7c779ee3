# Turns binary files into one C++ source of exported byte arrays, so the program carries its data without
# any tool beyond CMake. Run in script mode:
#   cmake -DOUTPUT=file.cpp -DHEADER=draw/X.h -DNAMES="a|b" -DFILES="a.bin|b.bin" -P EmbedBytes.cmake
# Each name N becomes `extern "C" const unsigned char N[]` and `extern "C" const std::size_t N_length`.

string(REPLACE "|" ";" NAMES "${NAMES}")
string(REPLACE "|" ";" FILES "${FILES}")
list(LENGTH NAMES count)
math(EXPR last "${count} - 1")
set(text "// Generated from the files under data/ at build time; do not edit.\n#include \"${HEADER}\"\n")
foreach(i RANGE ${last})
    list(GET NAMES ${i} name)
    list(GET FILES ${i} file)
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    # Sixteen bytes a line keeps the generated file readable and the compiler fast.
    string(REGEX REPLACE "(................................)" "\\1\n" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
    string(APPEND text "\nextern \"C\" const unsigned char ${name}[${size}] = {\n${hex}};\n")
    string(APPEND text "extern \"C\" const std::size_t ${name}_length = ${size};\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
