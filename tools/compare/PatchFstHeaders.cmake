# Writes a copy of Debian's fst interface headers into OUT_DIR/pluginterfaces/vst2.x with the speaker
# arrangement's unsized speakers[] array given 8 entries, the size JUCE's legacy-interface hosting
# assumes (with the unsized array it writes past the end of its buffer). Runs at build time; the copy
# lives in the build folder only.
#   cmake -D FST_DIR=/usr/include/pluginterfaces/fst -D OUT_DIR=... -P PatchFstHeaders.cmake
file(READ "${FST_DIR}/fst.h" header)
string(REPLACE "speakers[];" "speakers[8];" patched "${header}")
if(patched STREQUAL header)
    message(FATAL_ERROR "PatchFstHeaders: no unsized speakers[] array in ${FST_DIR}/fst.h")
endif()

set(dir "${OUT_DIR}/pluginterfaces/vst2.x")
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${dir}/fst.h" "${patched}")
foreach(name aeffect.h aeffectx.h)
    file(READ "${FST_DIR}/${name}" wrapper)
    file(WRITE "${dir}/${name}" "${wrapper}")
endforeach()
