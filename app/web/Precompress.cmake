cmake_minimum_required(VERSION 3.25)
# Beside each of FILES (relative to SITE) its brotli (.br) and gzip (.gz) copy, which
# scripts/serve-web.mjs, or any static host told so, sends to browsers that accept them. Made
# again only when the file is newer than its copy.
find_program(BROTLI brotli REQUIRED)
find_program(GZIP gzip REQUIRED)
foreach(file ${FILES})
  set(path ${SITE}/${file})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "the site has no ${file}")
  endif()
  if(NOT EXISTS ${path}.br OR ${path} IS_NEWER_THAN ${path}.br)
    # No copy of the file's time: the copy is newer than what it was made from.
    execute_process(COMMAND ${BROTLI} --quality=11 --force --no-copy-stat --output=${path}.br ${path}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "brotli failed on ${file}")
    endif()
  endif()
  if(NOT EXISTS ${path}.gz OR ${path} IS_NEWER_THAN ${path}.gz)
    execute_process(COMMAND ${GZIP} -9 --no-name --stdout ${path} OUTPUT_FILE ${path}.gz RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip failed on ${file}")
    endif()
  endif()
endforeach()
