cmake_minimum_required(VERSION 3.25)
# The site's icons (FILES, relative to SITE) made smaller in place (PngSquash.cmake): the page
# asks for the 192 px one while the start is still downloading.
include(${CMAKE_CURRENT_LIST_DIR}/PngSquash.cmake)
foreach(file ${FILES})
  squash_png(${SITE}/${file} ON ON)
endforeach()
