cmake_minimum_required(VERSION 3.25)
# Copies the resources (SOURCE) into the folder the browser's packs are made from (OUT), but for
# the fonts (cut to the game's characters by tools/web/subset_fonts.py, WebPacks.cmake), with
# its pictures made smaller for the download: a PNG is reduced to a palette of at most 256
# colours by pngquant (Debian's, dithered) when that keeps it at quality 90 or better and
# saves bytes, else copied as it is. The sky backdrops (background.png) and the blocks' surface
# textures are smooth gradients or sampled in 3D, where a palette shows bands: they stay as
# they are. The pictures of the start (all but the later locations' folders and the adverts)
# are then compressed again by zopflipng, losslessly: some seconds of the build for every
# first visit's bytes. Every other file is copied. A file is made again only when its source is newer;
# what no longer has a source is removed. The browser build reads PNGs a band of rows at a time
# and has no other picture decoder (engine/pictures): an interlaced PNG stops the build.
find_program(PNGQUANT pngquant REQUIRED)
find_program(ZOPFLIPNG zopflipng REQUIRED)
file(REAL_PATH ${SOURCE} source_real)
file(MAKE_DIRECTORY ${OUT})
file(REAL_PATH ${OUT} out_real)
if(source_real STREQUAL out_real)
  message(FATAL_ERROR "${OUT} is the resources folder itself: its pictures would be replaced")
endif()
# Keeps CANDIDATE in place of FILE when it is smaller, else drops it.
function(smaller candidate file)
  file(SIZE ${candidate} candidate_size)
  file(SIZE ${file} file_size)
  if(candidate_size LESS file_size)
    file(RENAME ${candidate} ${file})
  else()
    file(REMOVE ${candidate})
  endif()
endfunction()

# A changed recipe (this file) makes every file again.
if(NOT EXISTS ${STAMP} OR ${CMAKE_CURRENT_LIST_FILE} IS_NEWER_THAN ${STAMP})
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
  file(COPY_FILE ${in} ${out})
  if(NOT file MATCHES "\\.png$")
    continue()
  endif()
  if(NOT name STREQUAL "background.png" AND NOT file MATCHES "^3d/")
    file(REMOVE ${out}.quant)
    # Exit code 98 (no bytes saved) and 99 (quality below 90) leave no file: the source is kept.
    execute_process(COMMAND ${PNGQUANT} --quality=90-100 --speed=1 --strip --output ${out}.quant -- ${out}
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(EXISTS ${out}.quant)
      smaller(${out}.quant ${out})
    elseif(NOT result EQUAL 98 AND NOT result EQUAL 99)
      message(FATAL_ERROR "pngquant failed on ${file} (${result})")
    endif()
  endif()
  if((NOT file MATCHES "^locations/" OR file MATCHES "^locations/${FIRST_LOCATION}/") AND NOT file MATCHES "^ads/"
     AND NOT file STREQUAL "ui/app-icon.png")
    execute_process(COMMAND ${ZOPFLIPNG} -y --iterations=1 ${out} ${out}.zopfli
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(NOT result EQUAL 0 OR NOT EXISTS ${out}.zopfli)
      message(FATAL_ERROR "zopflipng failed on ${file} (${result})")
    endif()
    smaller(${out}.zopfli ${out})
  endif()
endforeach()
