cmake_minimum_required(VERSION 3.22)
# Fails when a kernel level's object defines an external function other than a
# kernel level's entry point (a specialisation for one KernelLevel). Shared data
# (typeinfo the sanitizers ask for, the exception personality) holds no
# instructions and may be kept from any object. Run as:
# cmake -DNM=<nm> -DOBJECTS=<a.o;b.o> -P CheckKernelSymbols.cmake
set(problems "")
foreach(object ${OBJECTS})
  execute_process(COMMAND ${NM} -C --defined-only --extern-only ${object}
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} could not read ${object}")
  endif()
  string(REPLACE "\n" ";" symbols "${symbols}")
  foreach(line ${symbols})
    if(line STREQUAL "" OR line MATCHES "<\\(kelvaro::KernelLevel\\)[0-9]+>")
      continue()
    endif()
    # nm's type letter: T text, W weak function, i indirect function; the rest is data.
    if(NOT line MATCHES "^[0-9a-fA-F]* [TWi] ")
      continue()
    endif()
    string(APPEND problems "  ${object}: ${line}\n")
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "A kernel level's object shares code by name; make it always_inline or file-local:\n${problems}")
endif()
