# The browser build's site: build-web/site/ holds the page, the script, the wasm module, the
# packaged resources, the web app manifest, the icon and the service worker.
set(VORLIX_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(web ${CMAKE_SOURCE_DIR}/app/web)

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
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_vorlix_status,_vorlix_button_point,_vorlix_file_chosen
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  # SDL's audio calls these from JavaScript (a file: their names begin with '$').
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-functions.json
  -lidbfs.js
  "SHELL:--pre-js ${web}/pre.js"
  "SHELL:--pre-js ${web}/backup.js" # the progress backup's download and file picker
  "SHELL:--pre-js ${web}/cards.js" "SHELL:--pre-js ${web}/storage.js" "SHELL:--pre-js ${web}/tabs.js"
  "SHELL:--post-js ${web}/post.js"
  # Resources keep their paths under /resources; the launcher icon is not read by the game.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/resources/ui/app-icon.png"
  "SHELL:--preload-file ${web}/scripts@/scripts")
set_property(TARGET vorlix APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${web}/post.js ${web}/library-functions.json)
set_property(TARGET vorlix APPEND PROPERTY LINK_DEPENDS ${web}/backup.js)
set_property(TARGET vorlix APPEND PROPERTY LINK_DEPENDS ${web}/cards.js ${web}/storage.js ${web}/tabs.js)

# The page, the manifest and the icons are copied (the 512 px one is the game's app icon, the
# others the generator's web-icons: build/vorlix-assetgen app/web/icons web-icons); the service worker is stamped with a digest
# of everything it caches, so that a new build replaces the old one on the next start.
set(VORLIX_SITE_FILES index.html manifest.webmanifest icon-512.png icon-192.png icon-maskable-512.png)
add_custom_command(TARGET vorlix POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${web}/index.html ${web}/manifest.webmanifest ${web}/icons/icon-192.png
          ${web}/icons/icon-maskable-512.png ${VORLIX_SITE_DIR}/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/resources/ui/app-icon.png ${VORLIX_SITE_DIR}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -DSITE=${VORLIX_SITE_DIR} -DTEMPLATE=${web}/service-worker.js
          "-DFILES=${VORLIX_SITE_FILES};vorlix.js;vorlix.wasm;vorlix.data" -P ${web}/StampServiceWorker.cmake
  COMMENT "Writing the site in ${VORLIX_SITE_DIR}"
  VERBATIM)
