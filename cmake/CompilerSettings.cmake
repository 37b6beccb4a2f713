set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_USE_RESPONSE_FILE_FOR_INCLUDES OFF)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_SHARED_LIBRARY_PREFIX_CXX "")

# Both architectures round every operation to its own type in SSE registers, so they compute alike.
add_compile_options(-msse2 -mfpmath=sse -ffp-contract=off)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # 32-bit Windows callers align the stack to 4 bytes only.
    add_compile_options(-mincoming-stack-boundary=2)
endif()

# No module needs a compiler runtime DLL.
add_link_options(-static -Wl,--gc-sections)

# What our own targets are compiled with; third-party code is not.
add_library(project_settings INTERFACE)
target_include_directories(project_settings INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(project_settings INTERFACE WIN32_LEAN_AND_MEAN NOMINMAX)
target_compile_options(project_settings INTERFACE
    -Wall -Wextra -Wconversion -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual -Werror)

set(CMAKE_CXX_FLAGS_CHECKED "-O1 -g1 -D_GLIBCXX_ASSERTIONS")
target_compile_options(project_settings INTERFACE
    $<$<CONFIG:Checked>:-fsanitize=undefined,float-cast-overflow -fsanitize-undefined-trap-on-error>)

if(VOR_LINT)
    # clang-tidy does not find MinGW's C++ library by itself.
    add_compile_options(--target=${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
    foreach(directory IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
        if(directory MATCHES "/c\\+\\+")
            add_compile_options("SHELL:-isystem ${directory}")
        endif()
    endforeach()
endif()
