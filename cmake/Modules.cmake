# Makes a DLL or program one of ours. Blocks cross module borders, so in the tested build all share one guarded heap.
function(vor_configure_module target)
    target_link_libraries(${target} PRIVATE project_settings)
    if(VOR_TESTS)
        target_link_libraries(${target} PRIVATE guarded_new GuardedHeap)
    endif()
endfunction()

# Builds just what is installed, which takes no Wine.
add_custom_target(distributed)

function(vor_distribute target)
    install(TARGETS ${target} RUNTIME DESTINATION .)
    add_dependencies(distributed ${target})
endfunction()

# vor_add_plugin(<name> SOURCES <file>... [IMPORTS <library>...] [SAMPLE])
#
# Declares the plug-in <name>.dll. Its own sources see <name>_EXPORTS defined.
# A SAMPLE serves tests and benchmarks: it is built into bin/samples and is not distributed.
function(vor_add_plugin name)
    cmake_parse_arguments(PARSE_ARGV 1 plugin "SAMPLE" "" "SOURCES;IMPORTS")
    add_library(${name} SHARED ${plugin_SOURCES})
    target_link_libraries(${name} PUBLIC framework ${plugin_IMPORTS})
    vor_configure_module(${name})
    if(plugin_SAMPLE)
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/samples)
    else()
        vor_distribute(${name})
    endif()
endfunction()
