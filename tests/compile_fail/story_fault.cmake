# Makes a copy of the story with one fault: the row FROM of the step list
# (story.hpp) written as TO, every other file as it stands. FROM equal to TO
# gives the story unchanged, the case that must compile.
#   cmake -DSOURCE=<game directory> -DOUTPUT=<directory for game/>
#         -DFROM=<row> -DTO=<row> -P story_fault.cmake
file(GLOB files RELATIVE ${SOURCE} ${SOURCE}/*.cpp ${SOURCE}/*.hpp)
foreach(file ${files})
  file(READ ${SOURCE}/${file} text)
  if(file STREQUAL "story.hpp")
    string(FIND "${text}" "${FROM}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "story.hpp has no row '${FROM}' to change")
    endif()
    string(REPLACE "${FROM}" "${TO}" text "${text}")
  endif()
  file(WRITE ${OUTPUT}/game/${file} "${text}")
endforeach()
