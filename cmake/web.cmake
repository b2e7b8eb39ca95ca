# The page (scripts/web): the application on the browser backend, compiled
# to WebAssembly, with its shell page, scripts, audio worklet, manifest,
# icons and service worker, written to build-web/page/site/.
file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/web/*.cpp
     ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_executable(vantor-web ${web_srcs}
  ${CMAKE_SOURCE_DIR}/src/headless/keyscript.cpp ${CMAKE_SOURCE_DIR}/src/headless/trace.cpp)
target_link_libraries(vantor-web PRIVATE vantor_app vantor_platform)
set(page ${CMAKE_SOURCE_DIR}/src/web/page)
set(site ${CMAKE_BINARY_DIR}/site)
set(VANTOR_WEB_ICONS "" CACHE PATH "Folder of the icons drawn by the native vantor-icons")
if(NOT VANTOR_WEB_ICONS)
  message(FATAL_ERROR "VANTOR_WEB_ICONS must name the native build's icons folder (scripts/web sets it)")
endif()
set_target_properties(vantor-web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${site}
  LINK_DEPENDS "${page}/index.html;${page}/page.js;${page}/touch.js;${page}/worklet.js;${page}/sw.js;${page}/manifest.webmanifest;${CMAKE_SOURCE_DIR}/cmake/web_sw.cmake;${VANTOR_WEB_ICONS}/favicon.ico;${VANTOR_WEB_ICONS}/vantor-maskable-512.png")
target_link_options(vantor-web PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8,stackSave,stackAlloc,stackRestore
  -sMINIFY_HTML=0 -lidbfs.js
  --shell-file ${page}/index.html "SHELL:--pre-js ${page}/page.js" "SHELL:--pre-js ${page}/touch.js")
# The service worker names its cache after a digest of every file it
# keeps, so that any change of the page is a new version.
add_custom_command(TARGET vantor-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${page}/worklet.js ${page}/manifest.webmanifest ${site}/
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/icons
  COMMAND ${CMAKE_COMMAND} -E copy ${VANTOR_WEB_ICONS}/vantor-192.png ${VANTOR_WEB_ICONS}/vantor-512.png
          ${VANTOR_WEB_ICONS}/vantor-maskable-512.png ${site}/icons/
  COMMAND ${CMAKE_COMMAND} -E copy ${VANTOR_WEB_ICONS}/favicon.ico ${site}/favicon.ico
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DTEMPLATE=${page}/sw.js -P ${CMAKE_SOURCE_DIR}/cmake/web_sw.cmake)
