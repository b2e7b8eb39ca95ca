# The page (scripts/web): the application on the browser backend, compiled
# to WebAssembly, with its shell page, script and audio worklet, written to
# build-web/page/site/.
file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/web/*.cpp
     ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
add_executable(vantor-web ${web_srcs}
  ${CMAKE_SOURCE_DIR}/src/headless/keyscript.cpp ${CMAKE_SOURCE_DIR}/src/headless/trace.cpp)
target_link_libraries(vantor-web PRIVATE vantor_app vantor_platform)
set(page ${CMAKE_SOURCE_DIR}/src/web/page)
set(site ${CMAKE_BINARY_DIR}/site)
set_target_properties(vantor-web PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${site}
  LINK_DEPENDS "${page}/index.html;${page}/page.js;${page}/worklet.js")
target_link_options(vantor-web PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8,stackSave,stackAlloc,stackRestore
  -sMINIFY_HTML=0 -lidbfs.js
  --shell-file ${page}/index.html --pre-js ${page}/page.js)
add_custom_command(TARGET vantor-web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${page}/worklet.js ${site}/worklet.js)
