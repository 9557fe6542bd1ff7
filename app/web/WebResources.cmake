cmake_minimum_required(VERSION 3.25)
# Copies the resources (SOURCE) into the folder the browser's packs are made from (OUT), but for
# the fonts (cut to the game's characters by tools/web/subset_fonts.py, WebPacks.cmake), with
# its pictures made smaller for the download (PngSquash.cmake): a PNG is reduced to a palette
# of at most 256 colours where that keeps its quality at 90 or better, but for the sky
# backdrops (background.png) and the blocks' surface textures, smooth gradients or sampled in
# 3D, where a palette shows bands. The pictures of the start (all but the later locations'
# folders and the adverts) are then compressed again by zopflipng, losslessly: some seconds of
# the build for every first visit's bytes. Every other file is copied. A file is made again
# only when its source is newer (each is made beside its place and moved there once done);
# what no longer has a source is removed. The browser build reads PNGs a band of rows at a
# time and has no other picture decoder (engine/pictures): an interlaced PNG stops the build.
include(${CMAKE_CURRENT_LIST_DIR}/PngSquash.cmake)
file(REAL_PATH ${SOURCE} source_real)
file(MAKE_DIRECTORY ${OUT})
file(REAL_PATH ${OUT} out_real)
if(source_real STREQUAL out_real)
  message(FATAL_ERROR "${OUT} is the resources folder itself: its pictures would be replaced")
endif()

# A changed recipe (this file or PngSquash.cmake) makes every file again.
if(NOT EXISTS ${STAMP} OR ${CMAKE_CURRENT_LIST_FILE} IS_NEWER_THAN ${STAMP}
   OR ${CMAKE_CURRENT_LIST_DIR}/PngSquash.cmake IS_NEWER_THAN ${STAMP})
  file(REMOVE_RECURSE ${OUT})
  file(MAKE_DIRECTORY ${OUT})
endif()
file(GLOB_RECURSE sources RELATIVE ${SOURCE} ${SOURCE}/*)
file(GLOB_RECURSE staged RELATIVE ${OUT} ${OUT}/*)
foreach(file ${staged})
  if(NOT EXISTS ${SOURCE}/${file})
    file(REMOVE ${OUT}/${file})
  endif()
endforeach()
foreach(file ${sources})
  if(file MATCHES "^fonts/.*\\.otf$")
    continue()
  endif()
  set(in ${SOURCE}/${file})
  set(out ${OUT}/${file})
  if(EXISTS ${out} AND NOT ${in} IS_NEWER_THAN ${out})
    continue()
  endif()
  get_filename_component(dir ${out} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  get_filename_component(name ${file} NAME)
  if(file MATCHES "\\.png$")
    # IHDR's interlace method, the 29th byte of a PNG.
    file(READ ${in} interlace OFFSET 28 LIMIT 1 HEX)
    if(NOT interlace STREQUAL "00")
      message(FATAL_ERROR "${file} is an interlaced PNG, which the browser build cannot read: save it non-interlaced")
    endif()
  endif()
  set(final ${out})
  set(out ${final}.new)
  file(COPY_FILE ${in} ${out})
  if(file MATCHES "\\.png$")
    set(quant ON)
    if(name STREQUAL "background.png" OR file MATCHES "^3d/")
      set(quant OFF)
    endif()
    set(zopfli OFF)
    if((NOT file MATCHES "^locations/" OR file MATCHES "^locations/${FIRST_LOCATION}/") AND NOT file MATCHES "^ads/")
      set(zopfli ON)
    endif()
    squash_png(${out} ${quant} ${zopfli})
  endif()
  file(RENAME ${out} ${final})
endforeach()
