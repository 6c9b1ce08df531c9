# Precompiled headers. Nearly every source of ours includes the framework's module headers, and parsing them
# is most of what compiling one of those sources costs; a target's precompiled copy is parsed once and loaded
# by each of its sources instead. The framework's own module sources include the framework in their own way
# and go without it (qv_skip_precompiled_headers_for_framework_sources, in the folder of each target that
# compiles them), and so do the sources with compile options that a precompiled header must share (the
# delay-mode panels', fixed to the digit).
set(QV_PCH_FRAMEWORK_HEADERS
    <juce_audio_processors/juce_audio_processors.h>
    <juce_audio_utils/juce_audio_utils.h>
    <juce_dsp/juce_dsp.h>
    <juce_gui_extra/juce_gui_extra.h>)

# Gives target the framework's headers precompiled, and any further headers named after it.
function(qv_precompile_framework_headers target)
    target_precompile_headers(${target} PRIVATE ${QV_PCH_FRAMEWORK_HEADERS} ${ARGN})
endfunction()

# The framework's module sources go without the precompiled headers of the targets that compile them.
# Source properties hold in the folder they are set in: call this in the folder that makes the target.
function(qv_skip_precompiled_headers_for_framework_sources)
    file(GLOB modules LIST_DIRECTORIES false "${JUCE_MODULES_DIR}/*/*.cpp")
    set_source_files_properties(${modules} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
