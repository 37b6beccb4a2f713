# The mends of RakNet 4.081 are the diff files in cmake/raknet/, applied in the order of their names, each with its
# reason at its top. Their limits are set in host/network/NetworkLimits.h, which the mended sources include.
# tests/network/HostileDatagramTest.cpp sends what each of them guards against, and tests/network/PeerLifeTest.cpp
# starts, stops and gives up peers as they make it safe to.

set(raknet_patches_dir ${CMAKE_CURRENT_LIST_DIR}/raknet)

find_program(VOR_GIT git REQUIRED)

# Copies the sources in the folder `original` to `copy`, with the mends in. A file that comes out as it was is left
# alone, so that it is not compiled again.
function(raknet_patch original copy)
    # A new diff, or one taken away, makes the next build configure again.
    file(GLOB patches CONFIGURE_DEPENDS ${raknet_patches_dir}/*.patch)
    list(SORT patches)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patches})

    set(staging ${CMAKE_BINARY_DIR}/raknet/staging)
    file(REMOVE_RECURSE ${staging})
    file(COPY ${original}/ DESTINATION ${staging})

    # RakNet's files end their lines in CR LF, which the diffs do not.
    file(GLOB_RECURSE sources RELATIVE ${staging} ${staging}/*)
    foreach(source IN LISTS sources)
        file(READ ${staging}/${source} text)
        string(REPLACE "\r\n" "\n" text "${text}")
        file(WRITE ${staging}/${source} "${text}")
    endforeach()

    # Inside a work tree of git, `git apply` would take paths as the work tree's, and skip what it ignores. The ceiling
    # keeps it from looking for one above the copy. Once applied, a diff must apply in reverse: else it did nothing.
    foreach(patch IN LISTS patches)
        foreach(step --check "" "--check;--reverse")
            execute_process(COMMAND ${CMAKE_COMMAND} -E env GIT_CEILING_DIRECTORIES=${CMAKE_BINARY_DIR}/raknet
                ${VOR_GIT} apply ${step} --whitespace=nowarn ${patch}
                WORKING_DIRECTORY ${staging} RESULT_VARIABLE failure ERROR_VARIABLE why)
            if(failure)
                cmake_path(GET patch FILENAME name)
                message(FATAL_ERROR "${name} does not apply to the RakNet in ${original}:\n${why}")
            endif()
        endforeach()
    endforeach()

    file(MAKE_DIRECTORY ${copy})
    foreach(source IN LISTS sources)
        file(COPY_FILE ${staging}/${source} ${copy}/${source} ONLY_IF_DIFFERENT)
    endforeach()
endfunction()
