# Writes SITE/service-worker.js from TEMPLATE: @VERSION@ becomes a digest of FILES (the files
# every start needs, relative to SITE) and of LATER (the packs fetched as the player gets to
# them), @FILES@ the list of the first, which the worker caches when it installs; the packs
# join its cache when they are first fetched. Every file of this build is in the digest, so a
# new build replaces the old one and none of its packs.
set(digests "")
set(list "")
foreach(file ${FILES} ${LATER})
  if(NOT EXISTS ${SITE}/${file})
    message(FATAL_ERROR "the site has no ${file}")
  endif()
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
foreach(file ${FILES})
  string(APPEND list "  \"./${file}\",\n")
endforeach()
file(SHA256 ${TEMPLATE} digest)
string(APPEND digests "service-worker ${digest}\n")
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 VERSION)
set(FILES "${list}")
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
