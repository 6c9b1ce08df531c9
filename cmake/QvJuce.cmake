# Lets a target use a static library that compiled the JUCE modules itself (a plug-in's shared code
# or a host library): it gets the same include paths and definitions, without compiling JUCE again.
function(qv_use_juce_library target library)
    target_link_libraries(${target} PRIVATE ${library})
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${library},COMPILE_DEFINITIONS>)
endfunction()

# target runs program (a target of this build): program is built with it. With Ninja only target's link
# waits for program, so target's sources compile meanwhile; the other generators order the whole targets.
function(qv_needs_for_running target program)
    if(CMAKE_GENERATOR MATCHES "Ninja")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${program}>)
    else()
        add_dependencies(${target} ${program})
    endif()
endfunction()
