# Included by the scripts that make the browser's pictures smaller (WebResources.cmake,
# SiteIcons.cmake): squash_png(FILE QUANT ZOPFLI) reduces the PNG at FILE in place to a palette
# of at most 256 colours by pngquant (Debian's, dithered) when QUANT is on and that keeps it at
# quality 90 or better, then compresses it again, losslessly, by zopflipng when ZOPFLI is on;
# each step is kept only when it saves bytes.
find_program(PNGQUANT pngquant REQUIRED)
find_program(ZOPFLIPNG zopflipng REQUIRED)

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

function(squash_png file quant zopfli)
  if(quant)
    file(REMOVE ${file}.quant)
    # Exit code 98 (no bytes saved) and 99 (quality below 90) leave no file: the picture is kept.
    execute_process(COMMAND ${PNGQUANT} --quality=90-100 --speed=1 --strip --output ${file}.quant -- ${file}
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(EXISTS ${file}.quant)
      smaller(${file}.quant ${file})
    elseif(NOT result EQUAL 98 AND NOT result EQUAL 99)
      message(FATAL_ERROR "pngquant failed on ${file} (${result})")
    endif()
  endif()
  if(zopfli)
    execute_process(COMMAND ${ZOPFLIPNG} -y --iterations=1 ${file} ${file}.zopfli
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(NOT result EQUAL 0 OR NOT EXISTS ${file}.zopfli)
      message(FATAL_ERROR "zopflipng failed on ${file} (${result})")
    endif()
    smaller(${file}.zopfli ${file})
  endif()
endfunction()
