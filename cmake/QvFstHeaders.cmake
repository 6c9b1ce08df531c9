# The legacy-interface headers: Debian's fst-dev, an independent reimplementation that leaves the values it
# has not confirmed as placeholders. At configure time a copy goes into the build folder with the public
# values every host uses filled in:
#   - the pin flags (active 1, first of a stereo pair 2, use the arrangement type 4), 0 in fst, so that
#     hosts see the plug-in's buses as stereo/mono pairs;
#   - the bypass opcode (44), which fst numbers out of range, so that a host's bypass call arrives;
#   - the host's ioChanged opcode (13), likewise out of range in fst, so that hosts hear of a new latency;
#   - the speaker arrangement's unsized speakers[] array given 8 entries, the size JUCE's hosting assumes
#     (with the unsized array it writes past the end of its buffer).
# Values fst-dev already defines are left as they are. The copy, QV_FST_PATCHED_DIR, is rewritten only when
# fst-dev changes; the plug-in's legacy-interface wrapper and JUCE's legacy-interface hosting in the tools and
# tests compile against it, the rest of the code does not see it.
set(QV_FST_DIR /usr/include/pluginterfaces/fst CACHE PATH "Debian's fst interface headers (fst-dev)")
set(QV_FST_PATCHED_DIR ${CMAKE_BINARY_DIR}/fst-patched)

function(qv_write_patched_fst_headers)
    file(READ "${QV_FST_DIR}/fst.h" header)
    set(patched "${header}")
    foreach(fill "FST_FLAG_UNKNOWN(PinIsActive)|FST_FLAG(PinIsActive, 0)"
                 "FST_FLAG_UNKNOWN(PinIsStereo)|FST_FLAG(PinIsStereo, 1)"
                 "FST_FLAG_UNKNOWN(PinUseSpeaker)|FST_FLAG(PinUseSpeaker, 2)"
                 "FST_EFFECT_OPCODE_UNKNOWN(SetBypass)|FST_EFFECT_OPCODE(SetBypass, 44)"
                 "FST_HOST_OPCODE_UNKNOWN(IOChanged)|FST_HOST_OPCODE(IOChanged, 13)")
        string(REPLACE "|" ";" fill "${fill}")
        list(GET fill 0 from)
        list(GET fill 1 to)
        string(REPLACE "${from}" "${to}" patched "${patched}")
    endforeach()
    string(REGEX REPLACE "speakers\\[ *\\];" "speakers[8];" patched "${patched}")

    foreach(name PinIsActive PinIsStereo PinUseSpeaker SetBypass IOChanged)
        if(NOT patched MATCHES "${name}" OR patched MATCHES "_UNKNOWN\\(${name}\\)")
            message(FATAL_ERROR "${QV_FST_DIR}/fst.h: cannot fill in ${name}")
        endif()
    endforeach()
    if(NOT patched MATCHES "speakers\\[8\\]")
        message(FATAL_ERROR "${QV_FST_DIR}/fst.h: no speakers[] array to size")
    endif()

    set(dir "${QV_FST_PATCHED_DIR}/pluginterfaces/vst2.x")
    file(MAKE_DIRECTORY "${dir}")
    foreach(name fst.h aeffect.h aeffectx.h)
        if(name STREQUAL "fst.h")
            set(text "${patched}")
        else()
            file(READ "${QV_FST_DIR}/${name}" text)
        endif()
        # Unchanged headers keep their time stamps: a re-configure does not rebuild what includes them.
        file(WRITE "${dir}/${name}.new" "${text}")
        file(COPY_FILE "${dir}/${name}.new" "${dir}/${name}" ONLY_IF_DIFFERENT)
        file(REMOVE "${dir}/${name}.new")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QV_FST_DIR}/${name}")
    endforeach()
endfunction()

qv_write_patched_fst_headers()

# The target's sources find the filled-in copy before Debian's headers.
function(qv_use_filled_in_fst_headers target)
    target_include_directories(${target} BEFORE PRIVATE ${QV_FST_PATCHED_DIR})
endfunction()
