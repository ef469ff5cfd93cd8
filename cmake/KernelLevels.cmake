# The pixel kernels are compiled once for each x86-64 level whose registers they
# can use; the program picks one at run time (src/engine/KernelLevel.h). Each
# level is an object library of the same sources with its own -march and
# KELVARO_KERNEL_LEVEL, whose objects join `target`:
# kelvaro_add_kernel_levels(target SOURCES a.cpp ... USING libraries their headers need)
function(kelvaro_add_kernel_levels target)
  cmake_parse_arguments(PARSE_ARGV 1 KERNELS "" "" "SOURCES;USING")
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
    set(levels Portable Sse41 Avx2)
  else()
    set(levels Portable)
  endif()
  set(march_Portable "")
  set(march_Sse41 -march=x86-64-v2)
  set(march_Avx2 -march=x86-64-v3)
  set(all_objects "")
  foreach(level ${levels})
    set(objects ${target}_kernels_${level})
    add_library(${objects} OBJECT ${KERNELS_SOURCES})
    target_compile_options(${objects} PRIVATE ${march_${level}})
    target_compile_definitions(${objects} PRIVATE KELVARO_KERNEL_LEVEL=${level})
    target_link_libraries(${objects} PRIVATE ${KERNELS_USING})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${objects}>)
    list(APPEND all_objects $<TARGET_OBJECTS:${objects}>)
    list(APPEND object_libraries ${objects})
  endforeach()
  # A level's code may only be reached through its entry points: an inline
  # function compiled into a wide level's object and shared by name could be
  # the copy the linker keeps for every caller, including the portable one.
  add_custom_target(${target}_kernel_symbols
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} "-DOBJECTS=${all_objects}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckKernelSymbols.cmake
    DEPENDS ${object_libraries}
    COMMAND_EXPAND_LISTS
    COMMENT "Checking that each kernel level's code stays its own")
  add_dependencies(${target} ${target}_kernel_symbols)
endfunction()
