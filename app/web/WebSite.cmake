# The browser build's site: build-web/site/ holds the page, the script, the wasm module, the
# packaged resources, the web app manifest, the icon and the service worker.
set(VORLIX_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(web ${CMAKE_SOURCE_DIR}/app/web)
include(${web}/WebPacks.cmake)

# FreeType with the font modules the game uses, not all it was built with (FreeTypeModules.cpp).
target_sources(vorlix PRIVATE ${web}/FreeTypeModules.cpp)
set_source_files_properties(${web}/FreeTypeModules.cpp PROPERTIES
  INCLUDE_DIRECTORIES "${VORLIX_WEB_PREFIX}/include/freetype2")

set_target_properties(vorlix PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${VORLIX_SITE_DIR}
  SUFFIX ".js")
target_link_options(vorlix PRIVATE
  # WebGL2 is OpenGL ES 3.0, the renderer's own dialect.
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # The renderer uses no WebGL extension: not enabling all of them saves some thirty calls
  # into the GPU process (about 30 ms in headless chromium) between the context and the
  # first frame.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_vorlix_status,_vorlix_button_point,_vorlix_file_chosen,_vorlix_wanted_pack,_vorlix_location_card
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  # SDL's audio calls these from JavaScript (a file: their names begin with '$').
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-functions.json
  -lidbfs.js
  "SHELL:--pre-js ${web}/pre.js"
  "SHELL:--pre-js ${web}/backup.js" # the progress backup's download and file picker
  "SHELL:--pre-js ${web}/cards.js" "SHELL:--pre-js ${web}/storage.js" "SHELL:--pre-js ${web}/tabs.js"
  "SHELL:--pre-js ${web}/packs.js"
  "SHELL:--pre-js ${web}/share.js" # the share card's share sheet or download
  "SHELL:--post-js ${web}/post.js"
  # The start pack (vorlix.data, WebPacks.cmake): resources keep their paths under /resources;
  # the launcher icon is not read by the game, and what goes into later packs stays out.
  "SHELL:--preload-file ${VORLIX_WEB_RESOURCES}@/resources"
  "SHELL:--exclude-file ${VORLIX_WEB_RESOURCES}/ui/app-icon.png"
  ${VORLIX_LATER_PACK_EXCLUDES}
  "SHELL:--preload-file ${web}/scripts@/scripts")
add_dependencies(vorlix vorlix_web_resources)
set_property(TARGET vorlix APPEND PROPERTY LINK_DEPENDS ${VORLIX_WEB_RESOURCES_OUTPUTS})
set_property(TARGET vorlix APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${web}/packs.js ${web}/post.js
             ${web}/library-functions.json)
set_property(TARGET vorlix APPEND PROPERTY LINK_DEPENDS ${web}/backup.js ${web}/share.js)
set_property(TARGET vorlix APPEND PROPERTY LINK_DEPENDS ${web}/cards.js ${web}/storage.js ${web}/tabs.js)
if(VORLIX_WEB_WASM_OPT)
  find_program(VORLIX_WASM_OPT wasm-opt REQUIRED)
  separate_arguments(wasm_opt_flags UNIX_COMMAND "${VORLIX_WEB_WASM_OPT}")
  add_custom_command(TARGET vorlix POST_BUILD
    COMMAND ${VORLIX_WASM_OPT} ${wasm_opt_flags} ${VORLIX_SITE_DIR}/vorlix.wasm -o ${VORLIX_SITE_DIR}/vorlix.wasm
    COMMENT "wasm-opt ${VORLIX_WEB_WASM_OPT} over vorlix.wasm" VERBATIM)
endif()

# The page (boot screen with the splash's logo and the start's sizes written in), the manifest
# and the icons (the 512 px one is the game's app icon, the others the generator's web-icons:
# build/vorlix-assetgen app/web/icons web-icons; all made smaller, SiteIcons.cmake); the
# service worker is stamped with a digest of everything the site serves, so that a new build
# replaces the old one on the next start; then every file that is not compressed already gets
# its .br and .gz beside it.
find_program(VORLIX_CWEBP cwebp)
set(VORLIX_SITE_FILES index.html manifest.webmanifest icon-512.png icon-192.png icon-maskable-512.png)
set(VORLIX_SITE_STAMP ${CMAKE_BINARY_DIR}/site.stamp)
add_custom_command(OUTPUT ${VORLIX_SITE_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy ${web}/manifest.webmanifest ${web}/icons/icon-192.png
          ${web}/icons/icon-maskable-512.png ${VORLIX_SITE_DIR}/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/resources/ui/app-icon.png ${VORLIX_SITE_DIR}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -DSITE=${VORLIX_SITE_DIR} "-DFILES=icon-512.png;icon-192.png;icon-maskable-512.png"
          -P ${web}/SiteIcons.cmake
  COMMAND ${CMAKE_COMMAND} -DSITE=${VORLIX_SITE_DIR} -DTEMPLATE=${web}/index.html
          -DLOGO=${CMAKE_SOURCE_DIR}/resources/ui/splash/logo.png "-DPACKS=${VORLIX_LATER_PACKS}"
          "-DCWEBP=${VORLIX_CWEBP}"
          -P ${web}/WritePage.cmake
  COMMAND ${CMAKE_COMMAND} -DSITE=${VORLIX_SITE_DIR} -DTEMPLATE=${web}/service-worker.js
          "-DFILES=${VORLIX_SITE_FILES};vorlix.js;vorlix.wasm;vorlix.data"
          "-DLATER=${VORLIX_LATER_PACK_FILES}" -P ${web}/StampServiceWorker.cmake
  COMMAND ${CMAKE_COMMAND} -DSITE=${VORLIX_SITE_DIR}
          "-DFILES=index.html;manifest.webmanifest;service-worker.js;vorlix.js;vorlix.wasm;vorlix.data;${VORLIX_LATER_PACK_FILES}"
          -P ${web}/Precompress.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${VORLIX_SITE_STAMP}
  DEPENDS vorlix ${VORLIX_LATER_PACK_OUTPUTS} ${web}/index.html ${web}/service-worker.js ${web}/manifest.webmanifest
          ${web}/WritePage.cmake ${web}/StampServiceWorker.cmake ${web}/Precompress.cmake
          ${web}/SiteIcons.cmake ${web}/PngSquash.cmake
          ${CMAKE_SOURCE_DIR}/resources/ui/splash/logo.png
  COMMENT "Writing the site in ${VORLIX_SITE_DIR}"
  VERBATIM)
add_custom_target(vorlix_site ALL DEPENDS ${VORLIX_SITE_STAMP})
