# Checks that the build tree is laid out as the installed tree: every program
# and the operation guide in one folder, so that the analyzer started from the
# build finds the converter and the guide beside itself.
# Run with -DPROGRAMS=(the programs' files) -DGUIDE=(the guide's file)
list(GET PROGRAMS 0 first)
cmake_path(GET first PARENT_PATH folder)
foreach(file IN LISTS PROGRAMS GUIDE)
  cmake_path(GET file PARENT_PATH parent)
  if(NOT parent STREQUAL folder)
    message(FATAL_ERROR "${file} is not in ${folder} with the other programs")
  endif()
endforeach()
