# The resources of the browser build in packs: the start pack (vorlix.data, preloaded before the
# game starts) holds what the splash, the title, a level and the first location show; what the
# first title does not (the sounds in audio/, the first location's track and its map card's
# picture, the power-up instructions a later title shows, the fonts' licence) is the pack
# after-title, fetched as soon as the title shows: the browser plays nothing before the
# player's first touch anyway, AudioManager starts a loop asked for meanwhile once it arrives,
# the map's card draws its picture once it is there, and a title shown before the pack shows
# no instructions (TitleUI); every
# further location is a pack of its own, packs/NAME.data with its file list packs/NAME.json,
# fetched when the player can reach it (packs.js), and the test advert's picture is one more,
# fetched when the page is idle. A location's pack is whatever its folder holds, its thumbnail
# too: the map's card draws it once the pack is in (the card asks for it when it comes into
# view), and the level's results show only the next location to unlock, which the page fetches
# in idle time after the title.
#
# Sets VORLIX_LATER_PACKS (the names), VORLIX_LATER_PACK_FILES (their files, relative to the
# site), VORLIX_LATER_PACK_OUTPUTS (the same, absolute) and VORLIX_LATER_PACK_EXCLUDES (the link
# options that keep their files out of the start pack).
set(resources ${CMAKE_SOURCE_DIR}/resources)
file(READ ${resources}/data/game.json game_json)
string(JSON first_background GET "${game_json}" locations 0 background)
string(JSON first_music GET "${game_json}" locations 0 music)
string(JSON first_foreground GET "${game_json}" locations 0 foreground)
get_filename_component(first_location "${first_background}" DIRECTORY)
get_filename_component(first_location "${first_location}" NAME)

# The packs are made from a copy of the resources with smaller pictures (WebResources.cmake)
# and fonts that hold only the characters of the game's strings, made again when a source's
# strings may have changed (tools/web/subset_fonts.py).
set(VORLIX_WEB_RESOURCES ${CMAKE_BINARY_DIR}/web-resources)
set(VORLIX_WEB_RESOURCES_STAMP ${CMAKE_BINARY_DIR}/web-resources.stamp)
file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS ${resources}/*)
add_custom_command(OUTPUT ${VORLIX_WEB_RESOURCES_STAMP}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${resources} -DOUT=${VORLIX_WEB_RESOURCES} -DFIRST_LOCATION=${first_location}
          -DSTAMP=${VORLIX_WEB_RESOURCES_STAMP}
          -P ${CMAKE_CURRENT_LIST_DIR}/WebResources.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${VORLIX_WEB_RESOURCES_STAMP}
  DEPENDS ${resource_files} ${CMAKE_CURRENT_LIST_DIR}/WebResources.cmake ${CMAKE_CURRENT_LIST_DIR}/PngSquash.cmake
  COMMENT "Making the browser's pictures smaller"
  VERBATIM)
# Debian's fonttools, whose pyftsubset runs on the system's python3.
find_program(VORLIX_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
file(GLOB fonts RELATIVE ${resources} CONFIGURE_DEPENDS ${resources}/fonts/*.otf)
set(string_sources "")
foreach(dir app engine core platform screens level content gameplay ads)
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.hpp)
  list(APPEND string_sources ${dir_sources})
endforeach()
file(GLOB data_files CONFIGURE_DEPENDS ${resources}/data/*.json)
set(font_inputs "")
set(font_outputs "")
foreach(font ${fonts})
  list(APPEND font_inputs ${resources}/${font})
  list(APPEND font_outputs ${VORLIX_WEB_RESOURCES}/${font})
endforeach()
add_custom_command(OUTPUT ${font_outputs}
  COMMAND ${VORLIX_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py ${CMAKE_SOURCE_DIR} ${VORLIX_WEB_RESOURCES}
          ${fonts}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/subset_fonts.py ${string_sources} ${data_files}
          ${font_inputs} ${VORLIX_WEB_RESOURCES_STAMP}
  COMMENT "Cutting the fonts to the game's characters"
  VERBATIM)
list(APPEND VORLIX_WEB_RESOURCES_OUTPUTS ${VORLIX_WEB_RESOURCES_STAMP} ${font_outputs})
add_custom_target(vorlix_web_resources DEPENDS ${VORLIX_WEB_RESOURCES_OUTPUTS})

find_program(VORLIX_FILE_PACKAGER file_packager PATHS "${EMSCRIPTEN_ROOT_PATH}/tools" NO_DEFAULT_PATH REQUIRED)
set(VORLIX_LATER_PACKS "")
set(VORLIX_LATER_PACK_FILES "")
set(VORLIX_LATER_PACK_OUTPUTS "")
set(VORLIX_LATER_PACK_EXCLUDES "")

# add_pack(NAME FILE...): packs/NAME.data and packs/NAME.json from resource files.
function(add_pack name)
  set(preloads "")
  foreach(file ${ARGN})
    file(RELATIVE_PATH relative ${resources} ${file})
    list(APPEND preloads "${VORLIX_WEB_RESOURCES}/${relative}@/resources/${relative}")
    list(APPEND VORLIX_LATER_PACK_EXCLUDES "SHELL:--exclude-file ${VORLIX_WEB_RESOURCES}/${relative}")
  endforeach()
  set(out ${VORLIX_SITE_DIR}/packs)
  set(work ${CMAKE_BINARY_DIR}/packs)
  add_custom_command(OUTPUT ${out}/${name}.data ${out}/${name}.json
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out} ${work}
    COMMAND ${VORLIX_FILE_PACKAGER} ${out}/${name}.data --preload ${preloads} --js-output=${work}/${name}.js
            --separate-metadata
    COMMAND ${CMAKE_COMMAND} -E copy ${work}/${name}.js.metadata ${out}/${name}.json
    DEPENDS ${ARGN} ${VORLIX_WEB_RESOURCES_OUTPUTS}
    COMMENT "Packing ${name}"
    VERBATIM)
  list(APPEND VORLIX_LATER_PACKS ${name})
  list(APPEND VORLIX_LATER_PACK_FILES packs/${name}.data packs/${name}.json)
  list(APPEND VORLIX_LATER_PACK_OUTPUTS ${out}/${name}.data ${out}/${name}.json)
  foreach(var VORLIX_LATER_PACKS VORLIX_LATER_PACK_FILES VORLIX_LATER_PACK_OUTPUTS VORLIX_LATER_PACK_EXCLUDES)
    set(${var} "${${var}}" PARENT_SCOPE)
  endforeach()
endfunction()

file(GLOB location_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${resources}/locations/*)
list(SORT location_dirs)
foreach(dir ${location_dirs})
  get_filename_component(name ${dir} NAME)
  if(NOT IS_DIRECTORY ${dir} OR name STREQUAL first_location)
    continue()
  endif()
  # CONFIGURE_DEPENDS: a file added to the folder later joins the pack at the next build.
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*)
  if(files)
    add_pack(${name} ${files})
  endif()
endforeach()
file(GLOB after_title CONFIGURE_DEPENDS ${resources}/audio/* ${resources}/${first_music}.*
     ${resources}/${first_foreground}-thumbnail.* ${resources}/ui/instructions/power-up-instructions.*
     ${resources}/fonts/LICENSE)
add_pack(after-title ${after_title})
add_pack(adverts ${resources}/ads/test-advert-portrait.png)
